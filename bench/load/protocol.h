#pragma once

// The lines a load terminal writes, one event each, and what they carry.
namespace zop::load::protocol {

inline constexpr char ready[] = "pronto";         // set up, waiting for the start
inline constexpr char click[] = "gravacao";       // <microseconds> <outcome>: one press of the save button
inline constexpr char gone[] = "servidor";        // <sentence>: the program said the server is gone
inline constexpr char error[] = "erro";           // <text>: any other failure
inline constexpr char intended[] = "valor";       // <table.column> <value>: last value stored by this terminal
inline constexpr char increments[] = "soma";      // <table.column> <n>: increments stored by this terminal
inline constexpr char finished[] = "fim";         // all saves made; idle until told to end

// Outcomes of a press of the save button.
inline constexpr char saved[] = "gravou";
inline constexpr char conflict[] = "conflito"; // another terminal's change: reload, type again
inline constexpr char serverGone[] = "caiu";
inline constexpr char failed[] = "falhou";

} // namespace zop::load::protocol
