// quendle-media-decoder: decodes one local clip or one https stream with FFmpeg and writes its
// pictures and sound to standard output in the messages of DecoderProtocol.h. Started and ended
// by the desktop player; it ends by itself when the player goes away (its pipe closes).
//
//   quendle-media-decoder --rate HZ FILE
//   quendle-media-decoder --rate HZ --stream [--ca-file PEM] https://...
//
// A stream is opened only over https with the server's certificate checked, or over plain http
// from this machine (the local back-end's films); a file only as a file. Nothing else is read (no other protocol an address or a playlist could name).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/backend/DecoderProtocol.h"

namespace {

using namespace Engine::DecoderProtocol;

// A pipe may take only part of a buffer, so this goes on from where each write stopped and retries
// one that a signal interrupted. False means the output can take no more, and the callers stop on
// it.
bool WriteAll(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        ssize_t n = write(STDOUT_FILENO, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The header carries the payload's size, so it goes out first and the reader knows how many bytes
// follow. A message with size 0, such as End, may pass a null payload.
bool Send(Kind kind, std::int64_t pts, const void* payload, std::size_t size) {
    Header h{kind, {0, 0, 0}, static_cast<std::uint32_t>(size), pts};
    return WriteAll(&h, sizeof h) && (size == 0 || WriteAll(payload, size));
}

// Reports the failure as a message on the same pipe as the pictures and returns the exit code, so
// main can return the call itself.
int Fail(const std::string& message) {
    Send(Kind::Error, 0, message.data(), message.size());
    return 1;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Owns the codec context. Freeing a null context does nothing, so a decoder that never opened can
// be destroyed too.
struct Decoder {
    AVCodecContext* codec = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&codec); }
};

// Picks the best stream of the type and opens its codec. The stream index is set only on success;
// a context allocated before a failure stays in the decoder, whose destructor frees it.
bool OpenDecoder(AVFormatContext* format, AVMediaType type, Decoder& out) {
    const AVCodec* codec = nullptr;
    int index = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (index < 0 || !codec) return false;
    out.codec = avcodec_alloc_context3(codec);
    if (!out.codec || avcodec_parameters_to_context(out.codec, format->streams[index]->codecpar) < 0) return false;
    out.codec->thread_count = 1;  // small clips decode fast enough on one thread, in less memory
    if (avcodec_open2(out.codec, codec, nullptr) < 0) return false;
    out.stream = index;
    return true;
}

// Time of a decoded frame in microseconds from the start of its stream.
std::int64_t PtsMicroseconds(const AVFrame* frame, const AVStream* stream) {
    std::int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) return -1;
    // Streams need not start at zero. With a time base of 1/15360, a start of 1024 and a frame at
    // 1536, 512 ticks remain, which become 33,333 microseconds.
    if (stream->start_time != AV_NOPTS_VALUE) ts -= stream->start_time;
    return av_rescale_q(ts, stream->time_base, AVRational{1, 1'000'000});
}

}  // namespace

int main(int argc, char** argv) {
    // Ends with the player, whichever way it goes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) return 1;
    av_log_set_level(AV_LOG_QUIET);

    int rate = 44100;
    bool stream = false;
    std::string caFile = "/etc/ssl/certs/ca-certificates.crt";
    std::string source;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rate" && i + 1 < argc) rate = std::atoi(argv[++i]);
        else if (a == "--stream") stream = true;
        else if (a == "--ca-file" && i + 1 < argc) caFile = argv[++i];
        else source = a;
    }
    if (source.empty() || rate < 8000 || rate > 192000) return Fail("usage: quendle-media-decoder --rate HZ [--stream] SOURCE");

    AVDictionary* options = nullptr;
    std::string url;
    if (stream) {
        const bool local = Engine::DecoderProtocol::IsLocalHttpAddress(source);
        if (source.rfind("https://", 0) != 0 && !local) return Fail("Only https links and the local back-end's films are streamed.");
        url = source;
        if (local) {
            av_dict_set(&options, "protocol_whitelist", "http,tcp", 0);
        } else {
            av_dict_set(&options, "protocol_whitelist", "https,tls,tcp", 0);
            av_dict_set(&options, "tls_verify", "1", 0);
            av_dict_set(&options, "ca_file", caFile.c_str(), 0);
        }
        av_dict_set(&options, "rw_timeout", "15000000", 0);  // microseconds without a byte
    } else {
        url = "file:" + source;  // a file name is never read as another protocol's address
        av_dict_set(&options, "protocol_whitelist", "file", 0);
    }
    AVFormatContext* format = nullptr;
    int opened = avformat_open_input(&format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return Fail("The video could not be opened: " + AvError(opened));
    struct CloseFormat {
        AVFormatContext** f;
        ~CloseFormat() { avformat_close_input(f); }
    } closeFormat{&format};
    if (int found = avformat_find_stream_info(format, nullptr); found < 0)
        return Fail("The video could not be read: " + AvError(found));

    Decoder video, audio;
    if (!OpenDecoder(format, AVMEDIA_TYPE_VIDEO, video)) return Fail("The video has no picture that can be decoded.");
    bool hasAudio = OpenDecoder(format, AVMEDIA_TYPE_AUDIO, audio);

    AVStream* videoStream = format->streams[video.stream];
    int srcW = video.codec->width, srcH = video.codec->height;
    if (srcW <= 0 || srcH <= 0) return Fail("The video has no picture size.");
    double scale = std::min({1.0, static_cast<double>(MaxWidth) / srcW, static_cast<double>(MaxHeight) / srcH});
    int width = std::max(2, static_cast<int>(srcW * scale) & ~1);
    int height = std::max(2, static_cast<int>(srcH * scale) & ~1);

    AVRational fps = av_guess_frame_rate(format, videoStream, nullptr);
    InfoPayload info{width, height, fps.num, fps.den, format->duration > 0 ? format->duration : 0, hasAudio ? 1 : 0, 0};
    if (!Send(Kind::Info, 0, &info, sizeof info)) return 1;

    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    struct Free {
        SwsContext** s;
        SwrContext** r;
        ~Free() {
            sws_freeContext(*s);
            swr_free(r);
        }
    } freeContexts{&scaler, &resampler};

    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height * 3 / 2);
    std::vector<std::uint8_t> sound;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    struct FreeFrame {
        AVFrame** f;
        AVPacket** p;
        ~FreeFrame() {
            av_frame_free(f);
            av_packet_free(p);
        }
    } freeFrame{&frame, &packet};
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;

    auto sendPicture = [&](const AVFrame* f) {
        scaler = sws_getCachedContext(scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                      AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        std::uint8_t* planes[4] = {picture.data(), picture.data() + width * height,
                                   picture.data() + width * height + (width / 2) * (height / 2), nullptr};
        int strides[4] = {width, width / 2, width / 2, 0};
        sws_scale(scaler, f->data, f->linesize, 0, f->height, planes, strides);
        return Send(Kind::Frame, std::max<std::int64_t>(0, PtsMicroseconds(f, videoStream)), picture.data(), picture.size());
    };
    auto sendSound = [&](const AVFrame* f) {
        if (!resampler) {
            if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, rate, const_cast<AVChannelLayout*>(&f->ch_layout),
                                    static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr) < 0 ||
                swr_init(resampler) < 0)
                return true;  // the picture goes on without sound
        }
        int room = swr_get_out_samples(resampler, f->nb_samples);
        if (room <= 0) return true;
        sound.resize(static_cast<std::size_t>(room) * 4);
        std::uint8_t* out[1] = {sound.data()};
        int made = swr_convert(resampler, out, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
        if (made <= 0) return true;
        return Send(Kind::Audio, std::max<std::int64_t>(0, PtsMicroseconds(f, format->streams[audio.stream])), sound.data(),
                    static_cast<std::size_t>(made) * 4);
    };
    // Hands a packet (none: the end) to its decoder and sends what comes out.
    auto drain = [&](Decoder& d, const AVPacket* p) {
        if (avcodec_send_packet(d.codec, p) < 0 && p) return true;  // a broken packet is skipped
        for (;;) {
            int got = avcodec_receive_frame(d.codec, frame);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return true;
            bool sent = &d == &video ? sendPicture(frame) : sendSound(frame);
            av_frame_unref(frame);
            if (!sent) return false;
        }
    };

    for (;;) {
        int read = av_read_frame(format, packet);
        if (read == AVERROR_EOF) break;
        if (read < 0) return Fail("The video broke off: " + AvError(read));
        bool ok = true;
        if (packet->stream_index == video.stream) ok = drain(video, packet);
        else if (hasAudio && packet->stream_index == audio.stream) ok = drain(audio, packet);
        av_packet_unref(packet);
        if (!ok) return 1;  // the player went away
    }
    if (!drain(video, nullptr) || (hasAudio && !drain(audio, nullptr))) return 1;
    Send(Kind::End, 0, nullptr, 0);
    return 0;
}
