#pragma once

#include "protocol.h"

// One class per scale family; docs/scale-protocols.md gives each one's
// framing and where it comes from.
namespace zop::scale {

// A family's request and framing are data; its classes only say what a
// frame's body means.
class FamilyProtocol : public ScaleProtocol {
public:
    FamilyProtocol(QByteArray request, Framing framing);
    QByteArray request() const override { return request_; }
    Framing framing() const override { return framing_; }

private:
    QByteArray request_;
    Framing framing_;
};

// ENQ; STX, five digits (grams), ETX; IIIII, NNNNN, SSSSS for the states.
class FilizolaProtocol : public FamilyProtocol {
public:
    FilizolaProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

// ENQ; STX, five digits or six characters (sign, decimal point), ETX or CR;
// letters I, N, S for the states. Toledo, Toledo 2090 and Toledo 2180.
class ToledoProtocol : public FamilyProtocol {
public:
    ToledoProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

// ENQ; a text line such as "PESO: 5,10kg" (CR, LF or ETX). Urano and Urano POP.
class UranoProtocol : public FamilyProtocol {
public:
    UranoProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

// "P"; a text line with the weight, ended by LF.
class MagnaProtocol : public FamilyProtocol {
public:
    MagnaProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

// ENQ; STX, digits with two decimals, ETX or CR; letters I, N, S for the states.
class DigitronProtocol : public FamilyProtocol {
public:
    DigitronProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

// ENQ; "+" (or "-") and seven characters. Rinnert and Muller.
class RinnertProtocol : public FamilyProtocol {
public:
    RinnertProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

// ENQ; the weight followed by "E" (stable) or "O" (oscillating).
class SaturnoProtocol : public FamilyProtocol {
public:
    SaturnoProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

// Nothing is asked: the scale keeps sending STX, six characters, CR.
// AFTS, LucasTec and Libratek.
class StreamingProtocol : public FamilyProtocol {
public:
    StreamingProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

// "W"; STX, the weight (xx.xxx), CR; "?A", "?B", "?C" for the states.
class MagellanProtocol : public FamilyProtocol {
public:
    MagellanProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

// ENQ; any reply ending in ETX, CR or LF that holds a number (STX optional).
// Lider and Generica.
class GenericEnqProtocol : public FamilyProtocol {
public:
    GenericEnqProtocol();
    std::optional<double> decode(const QByteArray& body) const override;
};

} // namespace zop::scale
