#include "models.h"

#include "families.h"

namespace zop::scale {

std::shared_ptr<const ScaleProtocol> protocolForModel(int position)
{
    switch (static_cast<Model>(position)) {
    case Model::Filizola:
        return std::make_shared<FilizolaProtocol>();
    case Model::Toledo:
    case Model::Toledo2090:
    case Model::Toledo2180:
        return std::make_shared<ToledoProtocol>();
    case Model::Urano:
    case Model::UranoPOP:
        return std::make_shared<UranoProtocol>();
    case Model::Magna:
        return std::make_shared<MagnaProtocol>();
    case Model::Digitron:
        return std::make_shared<DigitronProtocol>();
    case Model::Rinnert:
    case Model::Muller:
        return std::make_shared<RinnertProtocol>();
    case Model::Saturno:
        return std::make_shared<SaturnoProtocol>();
    case Model::LucasTec:
    case Model::AFTS:
    case Model::Libratek:
        return std::make_shared<StreamingProtocol>();
    case Model::Magellan:
        return std::make_shared<MagellanProtocol>();
    case Model::Lider:
    case Model::Generica:
        return std::make_shared<GenericEnqProtocol>();
    case Model::None:
        break;
    }
    return nullptr; // "Nenhum", or outside the list
}

} // namespace zop::scale
