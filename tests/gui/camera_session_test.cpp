// The camera session's close order through fakes: every user of the data
// transfer stops (the latest first) before the camera's input stops and the
// system is released; and the option-change listener list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppGui/CameraSession.h"

namespace {

using AppGui::CameraSession;
namespace OvTypeLib = DllModule::Lib3Wrapper::OvTypeLib;

std::vector<std::string> events;

class FakeSystem : public OvTypeLib::IOvSystem {
public:
    bool Init() override { return true; }
    bool GetOptions(OvTypeLib::IOvEnum**) override { return false; }
    bool GetDataTransfer(uint32_t mode, OvTypeLib::IOvDataTransfer** transfer) override {
        *transfer = reinterpret_cast<OvTypeLib::IOvDataTransfer*>(this);  // never called through
        return mode <= OvTypeLib::TransferPlayback;
    }
    bool StopInput(bool wait) override {
        events.push_back(wait ? "input stopped" : "input stopping");
        return true;
    }
    bool LockAcquisition() override { return true; }
    bool UnlockAcquisition() override { return true; }
    const char* GetInfo() override { return ""; }
    bool GetCInterface(uint32_t, uint32_t, OVHANDLE*) override { return false; }
};

class FakeUser : public OvTypeLib::TransferUser {
public:
    FakeUser(std::string name, CameraSession& session) : name_(std::move(name)), session_(session) {}
    void StopUsingTransfer() override {
        // What it reads must still be there while it stops.
        events.push_back(name_ + (session_.OpenTransfer() && session_.OpenSystem() ? " stopped" : " stopped late"));
        if (leaves_) session_.RemoveUser(*this);
    }
    bool leaves_ = false;

private:
    std::string name_;
    CameraSession& session_;
};

void Release(uint32_t typeId) { events.push_back("released " + std::to_string(typeId)); }

TEST(CameraSession, CloseStopsEveryUserBeforeTheSystemGoes) {
    events.clear();
    FakeSystem system;
    CameraSession session(Release);
    FakeUser worker("worker", session), tiff("tiff export", session), graph("avi graph", session);
    session.AddUser(worker);
    session.Adopt(3, &system);
    session.SetName(L"VEXT");
    session.Snapshots().scalars.push_back({L"exposure", 5, L"ms"});
    ASSERT_TRUE(session.SelectTransfer(OvTypeLib::TransferPlayback));
    session.AddUser(tiff);
    session.AddUser(graph);
    session.AddUser(graph);  // once only
    tiff.leaves_ = true;     // an export leaves the list when it has stopped

    session.Close();
    EXPECT_EQ(events, (std::vector<std::string>{"avi graph stopped", "tiff export stopped", "worker stopped",
                                                "input stopped", "released 3"}));
    EXPECT_EQ(session.OpenSystem(), nullptr);
    EXPECT_EQ(session.OpenTransfer(), nullptr);
    EXPECT_TRUE(session.Name().empty());
    EXPECT_TRUE(session.Snapshots().Empty());
    EXPECT_TRUE(session.HasUser(worker));  // the worker serves the next camera too
    EXPECT_FALSE(session.HasUser(tiff));

    // Without a camera the users are stopped all the same, and nothing is released.
    events.clear();
    session.Close();
    EXPECT_EQ(events, (std::vector<std::string>{"avi graph stopped late", "worker stopped late"}));
}

class Listener : public AppGui::OptionListener {
public:
    explicit Listener(CameraSession& session) : session_(session) {}
    void OptionChanged(uint32_t id) override {
        seen.push_back(id);
        if (leaveOnFirst && seen.size() == 1) session_.RemoveOptionListener(*this);
    }
    std::vector<uint32_t> seen;
    bool leaveOnFirst = false;

private:
    CameraSession& session_;
};

TEST(CameraSession, OptionChangesReachEveryListenerStillListed) {
    CameraSession session(Release);
    Listener first(session), second(session);
    session.AddOptionListener(first);
    session.AddOptionListener(second);
    first.leaveOnFirst = true;
    session.NotifyOptionChanged(0x400002);
    session.NotifyOptionChanged(0x400003);
    EXPECT_EQ(first.seen, (std::vector<uint32_t>{0x400002}));
    EXPECT_EQ(second.seen, (std::vector<uint32_t>{0x400002, 0x400003}));
}

}  // namespace
