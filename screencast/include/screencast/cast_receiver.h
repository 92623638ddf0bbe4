#pragma once
// The screen-cast receiver: a TCP listener that takes one sender at a time
// (the newest wins), and the threads that turn its byte stream into pictures.
//
//   accept ──> connection slot
//   receive ──chunks──> assembly (packets, frames) ──frames──> decode ──> FrameSink
//
// Every queue is bounded; see ChunkQueue and FrameQueue. The end of a
// sender's connection travels through both queues behind its last bytes, so
// every frame it sent before it went is decoded and shown before the picture
// is cleared and the host is told; a sender that a newer one replaces is read
// up to what had arrived when it was replaced. The decoder is made for each
// sender at its first frame and let go when the sender goes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "screencast/chunk_queue.h"
#include "screencast/connection_slot.h"
#include "screencast/frame_queue.h"
#include "screencast/frame_sink.h"
#include "screencast/h264_decoder.h"
#include "screencast/host_notifier.h"
#include "screencast/named_thread.h"
#include "screencast/receiver_settings.h"
#include "screencast/socket.h"

namespace crest::cast {

struct ReceiverStats {
    std::uint64_t connections = 0;
    std::uint64_t drops = 0;
    std::uint64_t frames_decoded = 0;
    std::uint64_t pictures = 0;
    std::uint64_t decoders = 0;  // decoders made (one a sender)
    bool decoding = false;       // a decoder is held now
    FrameQueueStats queue;
};

class CastReceiver {
  public:
    CastReceiver(ReceiverSettings settings, HostNotifier& notifier, FrameSink& sink);
    ~CastReceiver();
    CastReceiver(const CastReceiver&) = delete;
    CastReceiver& operator=(const CastReceiver&) = delete;

    // Binds, listens and starts the accept thread; false (logged) on failure.
    bool StartListening();
    std::uint16_t port() const { return bound_port_; }

    // Starts the receive and assembly threads; false when already running or
    // not listening.
    bool StartWorkers();
    // Starts the decode thread (after the drawing side is ready).
    bool StartDecoding();

    void SetShowMode(int mode) { show_mode_ = mode; }
    // -1: no sender; 0: a sender is connected.
    int State() const { return slot_.HasConnection() ? 0 : -1; }

    // Stops and joins every thread; idempotent.
    void Stop();

    ReceiverStats stats() const;

  private:
    void AcceptLoop();
    void ReceiveLoop();
    // Reads what a replaced connection had received; false when stopped.
    bool ReadRest(const Connection& connection, std::vector<std::uint8_t>& buffer);
    // The connection's last block: its sender has gone.
    void EndConnection(std::uint64_t id);
    bool PushChunk(std::uint64_t connection, const std::uint8_t* bytes, std::size_t size);
    void AssemblyLoop();
    void DecodeLoop();
    void Decode(const EncodedFrame& frame);
    // The sender's last frame has been decoded: clear the picture, tell the host.
    void FinishSender();
    void Dump(const EncodedFrame& frame);

    const ReceiverSettings settings_;
    HostNotifier& notifier_;
    FrameSink& sink_;

    Socket listener_;
    std::uint16_t bound_port_ = 0;
    ConnectionSlot slot_;
    ChunkQueue chunks_;
    FrameQueue frames_;
    // The current sender's decoder; the decode thread alone uses it.
    std::unique_ptr<H264Decoder> decoder_;
    std::uint64_t decoding_ = 0;          // whose frames decoder_ decodes (decode thread)
    std::uint64_t pictures_counted_ = 0;  // of decoder_'s pictures (decode thread)

    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::atomic<int> show_mode_{0};
    std::atomic<std::uint64_t> connections_{0};
    std::atomic<std::uint64_t> drops_{0};
    std::atomic<std::uint64_t> frames_decoded_{0};
    std::atomic<std::uint64_t> pictures_{0};
    std::atomic<std::uint64_t> decoders_{0};
    std::atomic<bool> decoder_held_{false};

    NamedThread accept_thread_;
    NamedThread receive_thread_;
    NamedThread assembly_thread_;
    NamedThread decode_thread_;
};

}  // namespace crest::cast
