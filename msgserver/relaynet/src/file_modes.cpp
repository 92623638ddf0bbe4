/*
 * Runs save mode, which writes clients' file frames to disk, and test mode, which only counts
 * them. In both, a poll thread asks registered clients for data in batches while a save thread
 * drains the save queue; the save thread adds up each round's bytes and flow, and the poll thread
 * derives the next batch size from them. Test mode adds a report thread. control_mutex_ puts
 * starts and ends in order; the three threads never take it, so it can be held while they are
 * joined.
 */
#include "relaynet/file_modes.h"

#include <vector>

#include "platform/text/codepage.h"
#include "relaynet/test_record.h"
#include "relaynet/wire.h"

namespace relaynet {
namespace {

std::string TextUpToNul(const std::string& payload) {
    // Without a NUL, find gives npos and the whole payload is kept.
    return payload.substr(0, payload.find('\0'));
}

void Join(std::thread& thread) {
    if (thread.joinable()) thread.join();
}

}  // namespace

FileModes::FileModes(ClientTable& table, EventQueue& events, SaveQueue& save_queue,
                     const Settings& settings, std::function<std::string()> save_folder)
    : table_(table),
      events_(events),
      save_queue_(save_queue),
      settings_(settings),
      save_folder_(std::move(save_folder)) {}

// The threads use this object, and destroying a joinable std::thread would end the process.
FileModes::~FileModes() { StopAll(); }

FileModes::Mode FileModes::mode() const {
    std::lock_guard lock(control_mutex_);
    return mode_;
}

bool FileModes::BeginSave() {
    std::lock_guard lock(control_mutex_);
    // A joinable poll thread means that a mode is already running.
    if (poll_thread_.joinable()) return false;
    {
        std::lock_guard sums(sums_mutex_);
        round_bytes_ = round_flow_ = 0;
    }
    Join(save_thread_);
    mode_ = Mode::kSave;
    // The stop flags are cleared before their threads start; a flag left from the last run would
    // end the new thread after its first batch.
    save_queue_.ClearStop();
    save_thread_ = std::thread([this] { RunSaveQueue(false); });
    poll_stop_.Reset();
    batch_ = 10;
    poll_thread_ = std::thread([this] { RunPoll(false); });
    return true;
}

void FileModes::EndSave() {
    std::lock_guard lock(control_mutex_);
    // The save thread has to be gone before the uploads are closed, or it could open another one
    // afterwards.
    EndPollAndSaveQueue();
    CloseUploads();
    mode_ = Mode::kIdle;
}

bool FileModes::BeginTest(int period_seconds) {
    std::lock_guard lock(control_mutex_);
    if (mode_ == Mode::kSave || poll_thread_.joinable()) return false;
    // Frames left over from before must not be counted in the test.
    save_queue_.TakeAll();
    {
        std::lock_guard table(table_.mutex());
        for (std::size_t i = 0; i < table_.size(); ++i) {
            table_.at(i).test_bytes = 0;
            table_.at(i).test_flow = 0;
        }
    }
    // Sent before the poll thread starts, so that the begin message is handed to each link ahead
    // of the first poll.
    SendToAllConnected(kTestBegin);
    {
        std::lock_guard sums(sums_mutex_);
        round_bytes_ = round_flow_ = 0;
    }
    Join(save_thread_);
    mode_ = Mode::kTest;
    save_queue_.ClearStop();
    save_thread_ = std::thread([this] { RunSaveQueue(true); });
    poll_stop_.Reset();
    batch_ = 10;
    poll_thread_ = std::thread([this] { RunPoll(true); });
    EndReport();  // a report thread left from a test whose save mode ended early
    report_stop_.Reset();
    report_thread_ = std::thread([this, period_seconds] { RunReport(period_seconds); });
    return true;
}

void FileModes::EndTest() {
    std::lock_guard lock(control_mutex_);
    SendToAllConnected(kTestEnd);
    EndPollAndSaveQueue();
    EndReport();
    save_queue_.TakeAll();
    mode_ = Mode::kIdle;
}

void FileModes::StopAll() {
    std::lock_guard lock(control_mutex_);
    EndPollAndSaveQueue();
    EndReport();
    CloseUploads();
    mode_ = Mode::kIdle;
}

void FileModes::EndPollAndSaveQueue() {
    poll_stop_.Set();
    Join(poll_thread_);
    // The save thread finishes the batch it has already taken. Frames queued after that stay until
    // TakeAll or the next save thread takes them.
    save_queue_.RequestStop();
    Join(save_thread_);
}

void FileModes::EndReport() {
    report_stop_.Set();
    Join(report_thread_);
}

void FileModes::CloseUploads() {
    // Files still open when save mode ends raise no event; they are closed.
    std::lock_guard table(table_.mutex());
    for (std::size_t i = 0; i < table_.size(); ++i) {
        table_.at(i).upload.reset();
        table_.at(i).upload_name.clear();
    }
}

void FileModes::SendToAllConnected(std::string_view text) {
    // All links share this one buffer; each send only adds a reference.
    const BufferRef frame = BufferRef::Copy(*BuildTextFrame(text, settings_.max_payload()));
    std::lock_guard table(table_.mutex());
    for (std::size_t i = table_.size(); i-- > 0;) {
        ClientSlot& slot = table_.at(i);
        if (slot.connected() && slot.link) slot.link->SendFrame(frame);
    }
}

void FileModes::AddRound(std::int64_t bytes, std::int64_t flow) {
    std::lock_guard sums(sums_mutex_);
    round_bytes_ += bytes;
    round_flow_ += flow;
}

void FileModes::RunPoll(bool test) {
    const BufferRef frame =
        BufferRef::Copy(*BuildTextFrame(test ? kTestPoll : kSavePoll, settings_.max_payload()));
    for (;;) {
        std::int64_t bytes = 0;
        std::int64_t flow = 0;
        {
            std::lock_guard sums(sums_mutex_);
            // Read and zeroed under one lock, so bytes that arrive meanwhile count for the next
            // round and none are lost.
            bytes = std::exchange(round_bytes_, 0);
            flow = std::exchange(round_flow_, 0);
        }
        batch_ = NextBatchSize(batch_, bytes, flow);
        int polled = 0;
        for (std::size_t i = 0;; ++i) {
            std::shared_ptr<ClientLink> link;
            {
                // Locked anew for each slot, so the table is free during sends and waits. The size
                // is read again each time because clients may join, and the shared link stays
                // alive if its slot is cleared after the unlock.
                std::lock_guard table(table_.mutex());
                if (i >= table_.size()) break;
                ClientSlot& slot = table_.at(i);
                if (!slot.connected() || !slot.registered) continue;
                link = slot.link;
            }
            if (link) link->SendFrame(frame);
            // With a batch of 10 and 25 clients to poll, this waits after the 10th and the 20th,
            // and the wait below follows the 25th. The batch size must never be 0 here.
            if (++polled % batch_ == 0 && poll_stop_.WaitFor(settings_.poll_interval)) return;
        }
        if (poll_stop_.WaitFor(settings_.poll_interval)) return;
    }
}

void FileModes::RunSaveQueue(bool count) {
    for (;;) {
        auto batch = save_queue_.WaitTakeAll();
        for (auto& entry : batch) {
            if (count) {
                Count(entry);
            } else {
                Save(entry);
            }
        }
        if (batch.empty() || save_queue_.stop_requested()) return;  // asked to end
    }
}

void FileModes::Save(NetEvent& entry) {
    // Held through the file work, so the slot cannot be cleared or its upload closed by another
    // thread in between.
    std::lock_guard table(table_.mutex());
    ClientSlot* slot = table_.FindById(entry.sender);
    if (slot == nullptr) return;  // the client is gone
    switch (entry.kind) {
        case kFileBegin: {
            // A new begin without an end completes the former file. The upload is closed before
            // its event is pushed, so the host is told of a closed file.
            if (slot->upload) {
                slot->upload.reset();
                events_.Push(MakeNameEvent(kFileReceived, slot->upload_name));
            }
            slot->upload_name.clear();
            // Only registered clients may upload.
            if (!slot->registered) return;
            const std::string name = TextUpToNul(entry.payload);
            const auto native = crest::text::AnsiToUtf8Strict(name);
            // A name that cannot be converted opens no upload, and the data frames that follow are
            // counted but not written.
            if (!native) return;
            slot->upload = UploadFile::Create(save_folder_(), *native, settings_.max_upload_bytes);
            // The name is kept in wire encoding for the event and cut to kMaxUploadName; the file
            // itself is created from the full converted name.
            if (slot->upload) slot->upload_name = name.substr(0, kMaxUploadName);
            return;
        }
        case kFileData:
            if (slot->upload && !slot->upload->Append(entry.payload)) {
                // Over the size limit or unwritable: the partial file goes.
                slot->upload->Discard();
                slot->upload.reset();
                slot->upload_name.clear();
            }
            // Takes sums_mutex_ while the table's mutex is held, so no code may lock the two in
            // the opposite order. Data without an open upload counts as well, since the client did
            // send it.
            AddRound(entry.length, entry.flow);
            return;
        case kFileEnd:
            if (slot->upload) {
                slot->upload.reset();
                events_.Push(MakeNameEvent(kFileReceived, slot->upload_name));
                slot->upload_name.clear();
            }
            return;
        default:
            return;
    }
}

void FileModes::Count(NetEvent& entry) {
    {
        std::lock_guard table(table_.mutex());
        ClientSlot* slot = table_.FindById(entry.sender);
        if (slot == nullptr) return;
        slot->test_bytes += static_cast<std::int32_t>(entry.length);
        // Bytes add up over the test, while flow keeps only the latest frame's value.
        slot->test_flow = entry.flow;
    }
    AddRound(entry.length, entry.flow);
}

void FileModes::RunReport(int period_seconds) {
    // Zero or a negative period counts as one unit. The first report comes after a full period,
    // not at once.
    const auto period = settings_.report_unit * (period_seconds > 0 ? period_seconds : 1);
    while (!report_stop_.WaitFor(period)) {
        std::string records;
        {
            std::lock_guard table(table_.mutex());
            for (std::size_t i = table_.size(); i-- > 0;) {
                const ClientSlot& slot = table_.at(i);
                if (!slot.connected()) continue;
                records += BuildNetTestRecord(slot.name, slot.test_bytes, slot.test_flow);
            }
        }
        if (records.empty()) continue;
        NetEvent report;
        report.kind = kTestReport;
        // The size is taken before the records are moved away on the next line.
        report.length = static_cast<std::uint32_t>(records.size());
        report.payload = std::move(records);
        events_.Push(std::move(report));
    }
}

}  // namespace relaynet
