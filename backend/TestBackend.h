// A real back-end for in-process tests: served on a free 127.0.0.1 port from a background
// thread, with a SQLite file in its own temporary folder and the seeded TestAccounts.
//
//     Quendle::Backend::TestBackend backend;
//     client.SetBaseUrl(backend.BaseUrl());                      // "http://127.0.0.1:<port>"
//     backend.ScriptFault(Fault::Code("score", 504, 2));          // two 504s, then normal answers
//     backend.Stop();  ...  backend.Start();                      // back-end down, then up again
//     auto uploads = backend.ReceivedOn("gameScore");             // what the client sent
#pragma once
#include "backend/Fault.h"
#include "backend/RequestLog.h"
#include "backend/TestAccounts.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quendle::Backend {

class Store;

class TestBackend {
public:
    TestBackend();  // started, seeded
    // Uses (and keeps) the database file at `databasePath`, seeding the accounts that are missing.
    explicit TestBackend(std::string databasePath);
    ~TestBackend();  // stops; removes its temporary folder
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    std::string BaseUrl() const;  // no trailing "/"
    int Port() const;

    // Nothing listens on the port after Stop: connections are refused. Start serves again
    // on the same port from the same database (it throws if the port was taken meanwhile).
    void Stop();
    void Start();
    bool IsRunning() const;

    // Faults apply in the order added; each counts down per matching request.
    void ScriptFault(Fault fault);
    void ScriptFault(std::string_view spec);  // "score=504x2", as the program's --script-fault
    void ClearFaults();
    void ReleaseHangs();  // answers held by Fault::Hang are let go (with 504)
    void WaitUntilHeld(int count = 1);  // returns once `count` answers are being held

    std::vector<ReceivedRequest> Received() const;
    std::vector<ReceivedRequest> ReceivedOn(std::string_view path) const;  // "score" or a full path
    void ClearReceived();

    // The stored data, for arranging and checking tests (include "backend/Store.h").
    Store& Data();
    // A fresh token for an account, as its sign-in would give.
    std::string TokenFor(std::string_view login);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Quendle::Backend
