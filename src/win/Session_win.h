#pragma once
// Scoped start-up of the platform libraries the program uses: each object starts its
// library in the constructor and, only when that succeeded, ends it in the
// destructor, so nothing is released twice or never.
#include <winsock2.h>
#include <windows.h>
#include <objbase.h>
#include <ole2.h>

namespace tesvo {

// OLE for this thread (which also starts COM as a single-threaded apartment).
class OleSession {
public:
    OleSession() : started_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleSession() {
        if (started_)
            OleUninitialize();
    }
    OleSession(const OleSession&) = delete;
    OleSession& operator=(const OleSession&) = delete;
    bool Started() const { return started_; }

private:
    bool started_;
};

// COM for this thread as a single-threaded apartment.
class ComApartment {
public:
    ComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (started_)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool Started() const { return started_; }

private:
    bool started_;
};

// Winsock, version 2.2.
class WinsockSession {
public:
    WinsockSession() {
        WSADATA data{};
        started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockSession() {
        if (started_)
            WSACleanup();
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    bool Started() const { return started_; }

private:
    bool started_ = false;
};

} // namespace tesvo
