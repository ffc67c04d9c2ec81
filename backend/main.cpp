// quendle-backend: the learner back-end on a loopback address, over a SQLite file.
#include "backend/CommandLine.h"
#include "backend/Fault.h"
#include "backend/Server.h"
#include "backend/Store.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <thread>

using namespace Quendle::Backend;

namespace {
// Creates the database's folder when it is missing and gives only the owner access. A bare file
// name has no parent path, and a folder that already exists keeps its permissions.
void PrepareFolder(const std::string& database) {
    auto folder = std::filesystem::path(database).parent_path();
    if (folder.empty() || std::filesystem::exists(folder)) return;
    std::filesystem::create_directories(folder);
    // The accounts' hashes and the learners' scores are nobody else's business.
    ::chmod(folder.c_str(), 0700);
}
}  // namespace

int main(int argc, char** argv) {
    auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << "quendle-backend: " << *problem << "\n";
        // Exit code 2 means a bad command line; failures after that give 1.
        return 2;
    }
    const auto& options = std::get<ProgramOptions>(parsed);
    if (options.help) {
        std::cout << HelpText();
        return 0;
    }

    // SIGINT and SIGTERM are taken by sigwait below; every thread started from here on inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server or the listener thread exists: otherwise a signal could end the
    // process by its default action, without Stop and join.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        PrepareFolder(options.database);
        Store store(options.database, PasswordCost::Interactive);
        if (options.seed) {
            int added = store.SeedTestAccounts();
            std::cerr << "seeded " << added << " test account(s) into " << options.database << "\n";
        }
        FaultScript faults;
        for (const auto& fault : options.faults) faults.Add(fault);

        Server::AccessLog log;
        if (!options.quiet) log = [](std::string_view line) { std::cerr << line << "\n"; };
        Server server(store, faults, nullptr, log);
        server.ServeFilms(options.films);
        // The port printed below is the one Bind returns, not the one asked for.
        int port = server.Bind(options.host, options.port);
        if (port < 0) {
            std::cerr << "quendle-backend: cannot listen on " << options.host << ":" << options.port << "\n";
            return 1;
        }
        // An IPv6 host needs brackets to keep its colons apart from the port's: ::1 with port 8080
        // prints [::1]:8080.
        bool bracket = options.host.find(':') != std::string::npos;
        std::cout << "listening on " << (bracket ? "[" : "") << options.host << (bracket ? "]" : "") << ":" << port
                  << std::endl;

        // Taken here, since pthread_self inside the lambda would name the listener thread.
        pthread_t mainThread = pthread_self();
        std::thread listener([&] {
            server.Listen();
            // The main thread has this signal blocked, so it stays pending if sent before sigwait
            // is reached.
            pthread_kill(mainThread, SIGTERM);  // ends the wait below if serving stopped on its own
        });
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // Stop comes before join, because join waits for Listen to return.
        server.Stop();
        listener.join();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "quendle-backend: " << e.what() << "\n";
        return 1;
    }
}
