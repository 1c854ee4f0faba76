// Lambdas as one overload set, for std::visit over the channel's variants:
// a kind that no lambda takes does not compile.
#ifndef CEFSIM_COMMON_OVERLOADED_H_
#define CEFSIM_COMMON_OVERLOADED_H_

namespace cefsim {

template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace cefsim

#endif  // CEFSIM_COMMON_OVERLOADED_H_
