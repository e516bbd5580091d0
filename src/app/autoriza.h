#pragma once

namespace zop {

// The access right that every guarded menu button asks for.
inline constexpr int acessoConfiguracao = 6;

// Runs the login window for one access right. After every dialog the
// operator's code and name (0 and "" when refused) are copied into the
// main form.
bool autoriza(int acesso);

// The guard of a settings area: connect the system database (conectabd
// shows its own alert), then ask for an operator with the right; a refusal
// beeps and says so. True when the area may open.
bool guardaacesso(int acesso = acessoConfiguracao);

} // namespace zop
