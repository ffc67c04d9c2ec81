/*
 * Runs a Server over a Store inside the calling process, with Listen on a background thread. The
 * store, the fault script and the request log live in Impl beside the server, so they outlast a
 * Stop, and the next Start builds a new Server around the same three. Both constructors finish
 * with Start and the destructor begins with Stop. The server pointer doubles as the running flag
 * and no lock guards it, so calls to Start and Stop must not overlap.
 */
#include "backend/TestBackend.h"

#include "backend/Server.h"
#include "backend/Store.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace Quendle::Backend {

namespace {
// mkdtemp overwrites the X's in place, so the pattern must be a writable string; afterwards it
// holds the real path.
std::filesystem::path MakeTemporaryFolder() {
    auto pattern = (std::filesystem::temp_directory_path() / "quendle-backend-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder for the back-end");
    return pattern;
}
}  // namespace

// Members are destroyed in reverse order, so the server goes before the store, faults and log it
// was given. The thread must be joined by then, or its destructor ends the process.
struct TestBackend::Impl {
    std::filesystem::path folder;  // empty when the database belongs to the caller
    Store store;
    FaultScript faults;
    RequestLog received;
    std::unique_ptr<Server> server;
    std::thread thread;
    int port = 0;

    Impl(std::filesystem::path ownFolder, const std::string& databasePath)
        : folder(std::move(ownFolder)), store(databasePath, PasswordCost::Minimal) {
        store.SeedTestAccounts();
    }
};

TestBackend::TestBackend() {
    auto folder = MakeTemporaryFolder();
    try {
        impl_ = std::make_unique<Impl>(folder, (folder / "backend.sqlite").string());
    } catch (...) {
        // No destructor runs when Impl's constructor throws, so the folder is removed here. The
        // error_code form keeps a failed removal from replacing the original exception.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        throw;
    }
    Start();
}

TestBackend::TestBackend(std::string databasePath) : impl_(std::make_unique<Impl>(std::filesystem::path(), databasePath)) {
    Start();
}

TestBackend::~TestBackend() {
    Stop();
    // The path is copied out first because the store must be gone before its database file is
    // deleted.
    auto folder = impl_->folder;
    impl_.reset();
    if (!folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string TestBackend::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

int TestBackend::Port() const { return impl_->port; }

void TestBackend::Start() {
    if (impl_->server) return;
    auto server = std::make_unique<Server>(impl_->store, impl_->faults, &impl_->received);
    // The port is 0 on the first start, which lets the system choose; the result is kept so that a
    // restart asks for the same one.
    int port = server->Bind("127.0.0.1", impl_->port);
    if (port < 0) throw std::runtime_error("the test back-end cannot bind 127.0.0.1:" + std::to_string(impl_->port));
    impl_->port = port;
    impl_->server = std::move(server);
    // The thread gets the raw pointer, which stays valid because Stop joins before it resets the
    // server.
    impl_->thread = std::thread([server = impl_->server.get()] { server->Listen(); });
    impl_->server->WaitUntilListening();
}

void TestBackend::Stop() {
    if (!impl_->server) return;
    impl_->server->Stop();
    impl_->thread.join();
    impl_->server.reset();
}

bool TestBackend::IsRunning() const { return impl_->server != nullptr; }

void TestBackend::ScriptFault(Fault fault) { impl_->faults.Add(std::move(fault)); }

void TestBackend::ScriptFault(std::string_view spec) {
    auto fault = ParseFault(spec);
    if (!fault) throw std::invalid_argument("not a fault: " + std::string(spec));
    impl_->faults.Add(std::move(*fault));
}

void TestBackend::ClearFaults() { impl_->faults.Clear(); }

void TestBackend::ReleaseHangs() { impl_->faults.ReleaseHangs(); }

void TestBackend::WaitUntilHeld(int count) { impl_->faults.WaitUntilHeld(count); }

std::vector<ReceivedRequest> TestBackend::Received() const { return impl_->received.All(); }

std::vector<ReceivedRequest> TestBackend::ReceivedOn(std::string_view path) const { return impl_->received.On(path); }

void TestBackend::ClearReceived() { impl_->received.Clear(); }

Store& TestBackend::Data() { return impl_->store; }

std::string TestBackend::TokenFor(std::string_view login) {
    auto account = impl_->store.FindAccount(login);
    if (!account) throw std::invalid_argument("no such account: " + std::string(login));
    return impl_->store.IssueToken(account->id);
}

}  // namespace Quendle::Backend
