#pragma once
// The screen-cast receiver: a TCP listener that takes one sender at a time
// (the newest wins), and the threads that turn its byte stream into pictures.
//
//   accept ──> connection slot
//   receive ──chunks──> assembly (packets, frames) ──frames──> decode ──> FrameSink
//
// Every queue is bounded; see ChunkQueue and FrameQueue.

#include <atomic>
#include <cstdint>
#include <memory>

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
    bool decoder_ok() const { return decoder_.ok(); }

    // Stops and joins every thread; idempotent.
    void Stop();

    ReceiverStats stats() const;

  private:
    void AcceptLoop();
    void ReceiveLoop();
    void AssemblyLoop();
    void DecodeLoop();
    void HandleDrop();
    void ClearData();
    void Dump(const EncodedFrame& frame);

    const ReceiverSettings settings_;
    HostNotifier& notifier_;
    FrameSink& sink_;

    Socket listener_;
    std::uint16_t bound_port_ = 0;
    ConnectionSlot slot_;
    ChunkQueue chunks_;
    FrameQueue frames_;
    H264Decoder decoder_;  // used by the decode thread alone

    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::atomic<int> show_mode_{0};
    // The connection whose frames are decoded; 0 while no sender is connected.
    std::atomic<std::uint64_t> active_connection_{0};
    // The first connection whose going the receive thread reports (set
    // before it starts).
    std::uint64_t first_reported_connection_ = 0;
    std::atomic<std::uint64_t> connections_{0};
    std::atomic<std::uint64_t> drops_{0};
    std::atomic<std::uint64_t> frames_decoded_{0};
    std::atomic<std::uint64_t> pictures_{0};

    NamedThread accept_thread_;
    NamedThread receive_thread_;
    NamedThread assembly_thread_;
    NamedThread decode_thread_;
};

}  // namespace crest::cast
