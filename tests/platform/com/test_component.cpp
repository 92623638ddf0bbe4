// "ComTest.Events": a component for the runtime's tests.

#include <stdexcept>

#include "platform/com/module.h"

namespace {

using crest::com::Args;
using crest::com::HResult;
using crest::com::Variant;

// Each member exists to provoke one behaviour of the runtime: defaults, by-reference arguments,
// exceptions, arrays, properties or events. State is kept per object, so a newly created one
// starts with its own name.
class EventsObject : public crest::com::DispatchObject {
  public:
    // A parameter listed without a default must be supplied by the caller.
    EventsObject() {
        AddMethod(1, "Fire", {{"count"}}, [this](Args& a, Variant* r) {
            int n = a[0].ToInt();
            // Events go out during the call: a count of 3 fires t1, t2 and t3 and then returns 3.
            // Zero or a negative count fires nothing and is returned as it is.
            for (int i = 1; i <= n; ++i)
                FireEvent(100, "Tick", {Variant::I4(i), Variant::String("t" + std::to_string(i))});
            *r = Variant::I4(n);
            return HResult::kOk;
        });
        AddMethod(2, "Join",
                  {{"left"}, {"sep", Variant::String("-")}, {"right", Variant::String("end")}},
                  [](Args& a, Variant* r) {
                      *r = Variant::String(a[0].ToString() + a[1].ToString() + a[2].ToString());
                      return HResult::kOk;
                  });
        AddMethod(3, "Fill", {{"number"}, {"text"}}, [](Args& a, Variant* r) {
            // The old value is read through the reference before the new one is written to the
            // same place.
            a[0].SetRefInt(a[0].ToInt() * 2);
            a[1].SetRefString(a[1].ToString() + "!");
            *r = Variant::Bool(true);
            return HResult::kOk;
        });
        // The return type is spelled out because the body only throws and would otherwise be
        // deduced as void.
        AddMethod(4, "Throw", {},
                  [](Args&, Variant*) -> HResult { throw std::runtime_error("boom"); });
        AddMethod(5, "Sum", {{"items"}}, [](Args& a, Variant* r) {
            int sum = 0;
            // An empty array gives 0.
            for (const auto& item : a[0].items()) sum += item.ToInt();
            *r = Variant::I4(sum);
            return HResult::kOk;
        });
        AddPropertyGet(6, "Name", [this](Args&, Variant* r) {
            *r = Variant::String(name_);
            return HResult::kOk;
        });
        // Shares id 6 with the getter, so one property name serves both reading and writing.
        AddPropertyPut(6, "Name", [this](Args& a, Variant*) {
            name_ = a[0].ToString();
            return HResult::kOk;
        });
        AddMethod(7, "Ask", {}, [this](Args&, Variant* r) {
            // Sinks write their answer into this local through the reference. It starts at 0, so
            // with no sink connected the result is false.
            std::int16_t cancel = 0;
            Args args{Variant::RefBool(&cancel)};
            FireEvent(101, "BeforeClose", args);
            *r = Variant::Bool(cancel != 0);
            return HResult::kOk;
        });
    }

  private:
    std::string name_ = "initial";
};

// The static is built on first use and then shared by both export macros below. Its factory makes
// a new EventsObject each time it is called.
crest::com::Module& TheModule() {
    static crest::com::Module module(
        {crest::com::ClassInfo{"{11111111-2222-3333-4444-555555555555}",
                               "ComTest.Events",
                               "Events test class",
                               "Apartment",
                               "{11111111-2222-3333-4444-666666666666}",
                               "1.0",
                               "ComTest",
                               [] { return std::make_shared<EventsObject>(); },
                               {{"Component Categories\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}", "",
                                 "Test category", false}}}});
    return module;
}

}  // namespace

CREST_COM_EXPORTS(TheModule)
CREST_COM_INSTALL_EXPORT(TheModule)
