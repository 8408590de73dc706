/*
 * Deep-copying ownership of AM_MEDIA_TYPE: the free functions copy and free the CoTaskMemAlloc'ed
 * format block and the format object's reference, and MediaType builds on them, keeping its
 * embedded type zeroed whenever it holds nothing.
 */
#include "MediaType.h"

#include <cstring>

namespace DsBase {

void FreeMediaTypeContents(AM_MEDIA_TYPE& type) {
    if (type.pbFormat) CoTaskMemFree(type.pbFormat);
    if (type.pUnk) type.pUnk->Release();
    type.pbFormat = nullptr;
    type.cbFormat = 0;
    type.pUnk = nullptr;
}

HRESULT CopyMediaType(AM_MEDIA_TYPE& destination, const AM_MEDIA_TYPE& source) {
    // The struct copy brings over every field, including the borrowed pointers; the lines below
    // replace pbFormat with a fresh block and take a reference on pUnk.
    destination = source;
    if (source.cbFormat && source.pbFormat) {
        destination.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source.cbFormat));
        // On allocation failure pUnk is cleared as well so the destination owns nothing, though
        // the GUIDs stay copied.
        if (!destination.pbFormat) {
            destination.cbFormat = 0;
            destination.pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(destination.pbFormat, source.pbFormat, source.cbFormat);
    } else {
        destination.pbFormat = nullptr;
        destination.cbFormat = 0;
    }
    if (destination.pUnk) destination.pUnk->AddRef();
    return S_OK;
}

AM_MEDIA_TYPE* NewMediaTypeCopy(const AM_MEDIA_TYPE& source) {
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (type && FAILED(CopyMediaType(*type, source))) {
        CoTaskMemFree(type);
        return nullptr;
    }
    return type;
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
    if (!type) return;
    FreeMediaTypeContents(*type);
    CoTaskMemFree(type);
}

MediaType::MediaType() { std::memset(&type_, 0, sizeof(type_)); }

MediaType::~MediaType() { FreeMediaTypeContents(type_); }

MediaType::MediaType(const MediaType& other) : MediaType() { Assign(other.type_); }

MediaType& MediaType::operator=(const MediaType& other) {
    if (this != &other) Assign(other.type_);
    return *this;
}

HRESULT MediaType::Assign(const AM_MEDIA_TYPE& source) {
    // Self-assignment would otherwise free the source in Clear before copying it.
    if (&source == &type_) return S_OK;
    Clear();
    HRESULT hr = CopyMediaType(type_, source);
    // CopyMediaType leaves the GUIDs copied on failure; zeroing makes the type fully empty.
    if (FAILED(hr)) std::memset(&type_, 0, sizeof(type_));
    return hr;
}

void MediaType::Clear() {
    FreeMediaTypeContents(type_);
    std::memset(&type_, 0, sizeof(type_));
}

BYTE* MediaType::AllocateFormat(ULONG size) {
    // This also releases pUnk and sets cbFormat to 0, so on allocation failure the type keeps no
    // format at all.
    FreeMediaTypeContents(type_);
    type_.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!type_.pbFormat) return nullptr;
    std::memset(type_.pbFormat, 0, size);
    type_.cbFormat = size;
    return type_.pbFormat;
}

}  // namespace DsBase
