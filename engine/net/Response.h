// What a finished transfer gives back: an HTTP answer, or no answer at all.
#pragma once
#include <string>
#include <utility>

namespace Engine::Http {

enum class Outcome {
    Answered,  // a server sent a status line; `status` is its code (504 included)
    NoAnswer,  // refused, DNS failure, reset, TLS failure or time-out: no usable answer
    Blocked,   // refused by this client before anything was sent (URL or header rules)
};

const char* ToString(Outcome outcome);

struct Response {
    Outcome outcome = Outcome::NoAnswer;
    int status = 0;      // the HTTP status when answered; always 0 otherwise
    std::string body;    // the answer's body; empty without an answer
    std::string error;   // libcurl's error text (or the rule that blocked the request); empty on an answer

    bool HasAnswer() const { return outcome == Outcome::Answered; }

    static Response Answer(int status, std::string body = {}) {
        return Response{Outcome::Answered, status, std::move(body), {}};
    }
    static Response NoAnswerWith(std::string error) {
        return Response{Outcome::NoAnswer, 0, {}, std::move(error)};
    }
    static Response BlockedWith(std::string error) {
        return Response{Outcome::Blocked, 0, {}, std::move(error)};
    }
};

}  // namespace Engine::Http
