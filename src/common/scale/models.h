#pragma once

#include "protocol.h"

#include <memory>

namespace zop::scale {

// The scale models in the order of the settings screen's model list.
enum class Model {
    None,
    Filizola,
    Toledo,
    Toledo2090,
    Toledo2180,
    Urano,
    LucasTec,
    Magna,
    Digitron,
    Magellan,
    UranoPOP,
    Lider,
    Rinnert,
    Muller,
    Saturno,
    AFTS,
    Generica,
    Libratek,
};
inline constexpr int modelCount = 18;

// The protocol of the model at a list position; none for "Nenhum" and for a
// position outside the list.
std::shared_ptr<const ScaleProtocol> protocolForModel(int position);

} // namespace zop::scale
