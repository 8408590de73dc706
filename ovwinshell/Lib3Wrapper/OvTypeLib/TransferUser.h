#pragma once
// A thread or graph that reads the open camera's data transfer on its own:
// the acquisition worker, a TIFF-series export, the AVI graph's source. The
// camera session stops every user before it lets the camera go.
namespace DllModule::Lib3Wrapper::OvTypeLib {

class TransferUser {
public:
    // Returns once no read runs and none can start until the user is told
    // to use a transfer again.
    virtual void StopUsingTransfer() = 0;

protected:
    ~TransferUser() = default;
};

}  // namespace DllModule::Lib3Wrapper::OvTypeLib
