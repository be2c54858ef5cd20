#!/usr/bin/python3
"""Sends a 1280x720 VP8 stream at 60 fps over WebRTC on loopback, for bench_farplay.

Usage: stream_sender.py CLIP

The stream is a clip of GStreamer's bouncing ball, encoded once into CLIP (WebM) when that
file does not exist and then sent in a loop at its frame rate: live encoding at 720p60
takes most of a core, which the browser under test needs. Signalling is one exchange
without trickle: the complete offer (host candidates on 127.0.0.1 only) goes to standard
output, ended by an empty line; the complete answer is read from standard input until its end.
"""

import os
import sys
import threading

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstSdp", "1.0")
gi.require_version("GstWebRTC", "1.0")
from gi.repository import GLib, Gst, GstSdp, GstWebRTC  # noqa: E402

WIDTH, HEIGHT, FPS = 1280, 720, 60
CLIP_FRAMES = 4 * FPS
# A key frame a second, since the clip cannot answer the receiver's requests for one.
ENCODE = (f"videotestsrc pattern=ball num-buffers={CLIP_FRAMES} "
          f"! video/x-raw,width={WIDTH},height={HEIGHT},framerate={FPS}/1 "
          f"! vp8enc deadline=1 keyframe-max-dist={FPS} ! webmmux ! filesink location=")
SEND = ("appsrc name=clip is-live=true format=time ! clocksync ! rtpvp8pay "
        "! application/x-rtp,media=video,encoding-name=VP8,payload=96 "
        "! webrtcbin name=peer bundle-policy=max-bundle")


def fail(message):
    print(f"stream_sender: {message.parse_error()[0].message}", file=sys.stderr)
    os._exit(1)  # also from the pipeline's threads


def run_to_end(pipeline):
    pipeline.set_state(Gst.State.PLAYING)
    message = pipeline.get_bus().timed_pop_filtered(Gst.CLOCK_TIME_NONE, Gst.MessageType.EOS | Gst.MessageType.ERROR)
    pipeline.set_state(Gst.State.NULL)
    if message.type == Gst.MessageType.ERROR:
        fail(message)


def encode_clip(path):
    partial = path + ".part"
    run_to_end(Gst.parse_launch(ENCODE + partial))
    os.replace(partial, path)


def load_clip(path):
    """The clip's frames and their caps."""
    pipeline = Gst.parse_launch(f"filesrc location={path} ! matroskademux ! appsink name=frames sync=false")
    sink = pipeline.get_by_name("frames")
    frames, caps = [], None
    sink.set_property("emit-signals", True)

    def on_sample(appsink):
        nonlocal caps
        sample = appsink.emit("pull-sample")
        caps = sample.get_caps()
        buffer = sample.get_buffer()
        frames.append(buffer.extract_dup(0, buffer.get_size()))
        return Gst.FlowReturn.OK

    sink.connect("new-sample", on_sample)
    run_to_end(pipeline)
    return frames, caps


class Sender:
    def __init__(self, frames, caps):
        self.frames = frames
        self.sent = 0
        self.pipeline = Gst.parse_launch(SEND)
        source = self.pipeline.get_by_name("clip")
        source.set_property("caps", caps)
        source.connect("need-data", self.push_frame)
        self.peer = self.pipeline.get_by_name("peer")
        # Host candidates on loopback only: nothing is sent to any other address. The agent is
        # kept: the property hands it over without a reference of its own.
        self.ice = self.peer.get_property("ice-agent")
        self.ice.emit("add-local-ip-address", "127.0.0.1")
        self.peer.connect("on-negotiation-needed", self.offer)
        self.peer.connect("notify::ice-gathering-state", self.gathered)
        self.peer.emit("get-transceiver", 0).set_property("direction", GstWebRTC.WebRTCRTPTransceiverDirection.SENDONLY)
        self.pipeline.get_bus().add_signal_watch()
        self.pipeline.get_bus().connect("message::error", lambda _bus, message: fail(message))
        self.pipeline.set_state(Gst.State.PLAYING)

    def push_frame(self, source, _length):
        # clocksync holds each frame until its time, so appsrc asks for the next one at the frame rate.
        buffer = Gst.Buffer.new_wrapped(self.frames[self.sent % len(self.frames)])
        buffer.pts = self.sent * Gst.SECOND // FPS
        buffer.duration = Gst.SECOND // FPS
        self.sent += 1
        source.emit("push-buffer", buffer)

    def offer(self, peer):
        promise = Gst.Promise.new_with_change_func(self.offered, None)
        peer.emit("create-offer", None, promise)

    def offered(self, promise, _data):
        reply = promise.get_reply()  # owns the offer
        self.peer.emit("set-local-description", reply.get_value("offer"), None)

    def gathered(self, peer, _spec):
        if peer.get_property("ice-gathering-state") != GstWebRTC.WebRTCICEGatheringState.COMPLETE:
            return
        sys.stdout.write(peer.get_property("local-description").sdp.as_text() + "\r\n")
        sys.stdout.flush()
        threading.Thread(target=self.read_answer, daemon=True).start()

    def read_answer(self):
        text = sys.stdin.read()
        GLib.idle_add(self.answer, text)

    def answer(self, text):
        if not text.strip():
            os._exit(1)  # no answer: the page never connected
        _, message = GstSdp.SDPMessage.new_from_text(text)
        answer = GstWebRTC.WebRTCSessionDescription.new(GstWebRTC.WebRTCSDPType.ANSWER, message)
        self.peer.emit("set-remote-description", answer, None)
        return GLib.SOURCE_REMOVE

def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    Gst.init(None)
    if not os.path.exists(sys.argv[1]):
        encode_clip(sys.argv[1])
    sender = Sender(*load_clip(sys.argv[1]))  # noqa: F841 (kept alive while the loop runs)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
