/*
 * Translates result codes into their customary COM names, for messages and logs that people read.
 */
#include "platform/com/hresult.h"

namespace crest::com {

// The returned text is a string literal: it lives as long as the program and must not be freed. A
// new enumerator needs its own case here, or its name is lost in the general answer at the end.
const char* HResultName(HResult hr) {
    switch (hr) {
        case HResult::kOk:
            return "S_OK";
        case HResult::kFalse:
            return "S_FALSE";
        case HResult::kNotImpl:
            return "E_NOTIMPL";
        case HResult::kNoInterface:
            return "E_NOINTERFACE";
        case HResult::kPointer:
            return "E_POINTER";
        case HResult::kFail:
            return "E_FAIL";
        case HResult::kUnexpected:
            return "E_UNEXPECTED";
        case HResult::kInvalidArg:
            return "E_INVALIDARG";
        case HResult::kOutOfMemory:
            return "E_OUTOFMEMORY";
        case HResult::kClassNotRegistered:
            return "REGDB_E_CLASSNOTREG";
        case HResult::kInvalidClassString:
            return "CO_E_CLASSSTRING";
        case HResult::kDllNotFound:
            return "CO_E_DLLNOTFOUND";
        case HResult::kRegistryWrite:
            return "SELFREG_E_CLASS";
        case HResult::kUnknownName:
            return "DISP_E_UNKNOWNNAME";
        case HResult::kMemberNotFound:
            return "DISP_E_MEMBERNOTFOUND";
        case HResult::kBadParamCount:
            return "DISP_E_BADPARAMCOUNT";
        case HResult::kParamNotOptional:
            return "DISP_E_PARAMNOTOPTIONAL";
        case HResult::kTypeMismatch:
            return "DISP_E_TYPEMISMATCH";
        case HResult::kException:
            return "DISP_E_EXCEPTION";
        case HResult::kNoConnection:
            return "CONNECT_E_NOCONNECTION";
        case HResult::kWrongThread:
            return "RPC_E_WRONG_THREAD";
    }
    // Reached by a value that has no case above. Keeping this outside the switch, with no default
    // label, lets compilers warn when an enumerator is left out.
    return "HRESULT";
}

}  // namespace crest::com
