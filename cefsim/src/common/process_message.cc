// CefProcessMessage: a name and an argument list that the message owns.
#include "cefsim/src/common/ref_counted.h"
#include "cefsim/src/common/values_impl.h"
#include "include/cef_process_message.h"

namespace cefsim {
namespace internal {
namespace {

// Each message keeps one argument list handle for its whole life, so repeated GetArgumentList
// calls give the same object.
class ProcessMessageImpl : public CefProcessMessage, public LiveObject {
 public:
  ProcessMessageImpl(const CefString& name, std::shared_ptr<ListData> arguments)
      : name_(name),
        arguments_(new ListValueImpl(std::move(arguments), true)) {}

  bool IsValid() override { return true; }
  bool IsReadOnly() override { return false; }
  CefRefPtr<CefProcessMessage> Copy() override {
    // The arguments are deep-copied, nested containers and binaries included, so that the two
    // messages share no data and a change to one list cannot show in the other.
    return new ProcessMessageImpl(name_, DeepCopy(*arguments_->data()));
  }
  CefString GetName() override { return name_; }
  CefRefPtr<CefListValue> GetArgumentList() override { return arguments_; }

 private:
  // Private, so outside code cannot delete a message directly; its life ends through the reference
  // count.
  ~ProcessMessageImpl() override = default;

  const CefString name_;
  const CefRefPtr<ListValueImpl> arguments_;

  CEFSIM_IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

}  // namespace
}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return new cefsim::internal::ProcessMessageImpl(
      name, std::make_shared<cefsim::internal::ListData>());
}
