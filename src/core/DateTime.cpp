#include "DateTime.h"

#include "HoraLocal.h"
#include "uExceptions.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace
{

// Days from 1970-01-01 for a proleptic Gregorian date, and back (H. Hinnant's algorithms).
constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr TDataDecodificada civilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr int64_t kEpochOffset = daysFromCivil(1899, 12, 30); // day 0 of TDateTime, counted from 1970

// The portal keeps its users' time, as its database sessions do: on a server left on UTC the evening hours would
// already be the next day. Set while the program loads, before any thread runs; a TZ of the environment still wins.
[[maybe_unused]] const bool fusoDoPortal = [] {
    if (!std::getenv("TZ"))
    {
        setenv("TZ", "America/Sao_Paulo", 0);
        tzset();
    }
    return true;
}();

struct Partes
{
    int64_t dia;  // whole days since 30/12/1899
    int64_t msec; // milliseconds into that day
};

// The date is the whole part truncated toward zero and the time the absolute fraction, as the desktop suite reads
// dates before 1899 (-1.25 is 29/12/1899 06:00).
Partes partes(TDateTime dt)
{
    const double v = dt.value();
    double inteira = std::trunc(v);
    int64_t ms = std::llround(std::fabs(v - inteira) * MSecsPerDay);
    if (ms >= static_cast<int64_t>(MSecsPerDay))
    {
        ms -= static_cast<int64_t>(MSecsPerDay);
        inteira += v < 0 ? -1 : 1;
    }
    return {static_cast<int64_t>(inteira), ms};
}

} // namespace

bool IsLeapYear(int ano)
{
    return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

int DaysInAMonth(int ano, int mes)
{
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12)
        return 0;
    return mes == 2 && IsLeapYear(ano) ? 29 : dias[mes - 1];
}

bool IsValidDate(int ano, int mes, int dia)
{
    return ano >= 1 && ano <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= DaysInAMonth(ano, mes);
}

bool TryEncodeDate(int ano, int mes, int dia, TDateTime& resultado)
{
    if (!IsValidDate(ano, mes, dia))
        return false;
    resultado = TDateTime(static_cast<double>(daysFromCivil(ano, mes, dia) - kEpochOffset));
    return true;
}

TDateTime EncodeDate(int ano, int mes, int dia)
{
    TDateTime r;
    if (!TryEncodeDate(ano, mes, dia, r))
        throw EConvertError("Data inválida: " + std::to_string(dia) + "/" + std::to_string(mes) + "/" +
                            std::to_string(ano));
    return r;
}

bool TryEncodeTime(int hora, int minuto, int segundo, int milissegundo, TDateTime& resultado)
{
    if (hora < 0 || hora > 23 || minuto < 0 || minuto > 59 || segundo < 0 || segundo > 59 || milissegundo < 0 ||
        milissegundo > 999)
        return false;
    resultado = TDateTime((((hora * 60.0 + minuto) * 60.0 + segundo) * 1000.0 + milissegundo) / MSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hora, int minuto, int segundo, int milissegundo)
{
    TDateTime r;
    if (!TryEncodeTime(hora, minuto, segundo, milissegundo, r))
        throw EConvertError("Hora inválida: " + std::to_string(hora) + ":" + std::to_string(minuto) + ":" +
                            std::to_string(segundo));
    return r;
}

TDateTime EncodeDateTime(int ano, int mes, int dia, int hora, int minuto, int segundo, int milissegundo)
{
    const TDateTime d = EncodeDate(ano, mes, dia);
    const double t = EncodeTime(hora, minuto, segundo, milissegundo).value();
    return TDateTime(d.value() >= 0 ? d.value() + t : d.value() - t);
}

TDataDecodificada DecodeDate(TDateTime dt)
{
    return civilFromDays(partes(dt).dia + kEpochOffset);
}

void DecodeDate(TDateTime dt, int& ano, int& mes, int& dia)
{
    const auto d = DecodeDate(dt);
    ano = d.ano;
    mes = d.mes;
    dia = d.dia;
}

THoraDecodificada DecodeTime(TDateTime dt)
{
    int64_t ms = partes(dt).msec;
    THoraDecodificada h;
    h.milissegundo = static_cast<int>(ms % 1000);
    ms /= 1000;
    h.segundo = static_cast<int>(ms % 60);
    ms /= 60;
    h.minuto = static_cast<int>(ms % 60);
    h.hora = static_cast<int>(ms / 60);
    return h;
}

void DecodeTime(TDateTime dt, int& hora, int& minuto, int& segundo, int& milissegundo)
{
    const auto h = DecodeTime(dt);
    hora = h.hora;
    minuto = h.minuto;
    segundo = h.segundo;
    milissegundo = h.milissegundo;
}

TDateTime DateOf(TDateTime dt)
{
    return TDateTime(static_cast<double>(partes(dt).dia));
}

TDateTime TimeOf(TDateTime dt)
{
    return TDateTime(static_cast<double>(partes(dt).msec) / MSecsPerDay);
}

int YearOf(TDateTime dt)
{
    return DecodeDate(dt).ano;
}
int MonthOf(TDateTime dt)
{
    return DecodeDate(dt).mes;
}
int DayOf(TDateTime dt)
{
    return DecodeDate(dt).dia;
}
int HourOf(TDateTime dt)
{
    return DecodeTime(dt).hora;
}
int MinuteOf(TDateTime dt)
{
    return DecodeTime(dt).minuto;
}
int SecondOf(TDateTime dt)
{
    return DecodeTime(dt).segundo;
}

int DayOfWeek(TDateTime dt)
{
    // 30/12/1899 (day 0) was a Saturday.
    const int64_t d = partes(dt).dia;
    return static_cast<int>(((d % 7) + 13) % 7) + 1;
}

int DayOfTheWeek(TDateTime dt)
{
    const int64_t d = partes(dt).dia;
    return static_cast<int>(((d % 7) + 12) % 7) + 1;
}

int DayOfTheYear(TDateTime dt)
{
    const auto d = DecodeDate(dt);
    return static_cast<int>(daysFromCivil(d.ano, d.mes, d.dia) - daysFromCivil(d.ano, 1, 1)) + 1;
}

TDateTime IncMonth(TDateTime dt, int meses)
{
    auto d = DecodeDate(dt);
    int64_t total = static_cast<int64_t>(d.ano) * 12 + (d.mes - 1) + meses;
    if (total < 12) // before year 1: EncodeDate refuses it with its message
        total = 0;
    const int ano = static_cast<int>(total / 12);
    const int mes = static_cast<int>(total % 12) + 1;
    const int dia = std::min(d.dia, DaysInAMonth(ano, mes));
    const TDateTime nova = EncodeDate(ano, mes, dia);
    const double hora = TimeOf(dt).value();
    return TDateTime(nova.value() >= 0 ? nova.value() + hora : nova.value() - hora);
}

TDateTime IncYear(TDateTime dt, int anos)
{
    return IncMonth(dt, anos * 12);
}

TDateTime IncDay(TDateTime dt, int dias)
{
    return dt + dias;
}

TDateTime IncMinute(TDateTime dt, int64_t minutos)
{
    return dt + static_cast<double>(minutos) / MinsPerDay;
}

int64_t DaysBetween(TDateTime a, TDateTime b)
{
    return static_cast<int64_t>(std::fabs(a - b) + 0.5 / MSecsPerDay);
}

int64_t MinutesBetween(TDateTime a, TDateTime b)
{
    return static_cast<int64_t>(std::fabs(a - b) * MinsPerDay + 0.5 / 60000.0);
}

TDateTime StartOfTheMonth(TDateTime dt)
{
    const auto d = DecodeDate(dt);
    return EncodeDate(d.ano, d.mes, 1);
}

TDateTime EndOfTheMonth(TDateTime dt)
{
    const auto d = DecodeDate(dt);
    return EncodeDateTime(d.ano, d.mes, DaysInAMonth(d.ano, d.mes), 23, 59, 59, 999);
}

TDateTime StartOfTheYear(TDateTime dt)
{
    return EncodeDate(YearOf(dt), 1, 1);
}

TDateTime EndOfTheYear(TDateTime dt)
{
    return EncodeDateTime(YearOf(dt), 12, 31, 23, 59, 59, 999);
}

TDateTime HoraLocalDeUtc(int64_t msUtc)
{
    const int64_t segUtc = msUtc >= 0 ? msUtc / 1000 : (msUtc - 999) / 1000;
    // The zone's offset, asked of the C library once per minute and thread: localtime_r takes a lock and reads the
    // zone's rules on each call, and the pool and the connections read the clock several times per request. Offsets
    // change on whole minutes, so the cached one is always the one localtime_r would answer.
    thread_local int64_t minutoCache = std::numeric_limits<int64_t>::min();
    thread_local int64_t deslocamento = 0;
    const int64_t minuto = segUtc >= 0 ? segUtc / 60 : (segUtc - 59) / 60;
    if (minuto != minutoCache)
    {
        const auto t = static_cast<std::time_t>(segUtc);
        std::tm local{};
        localtime_r(&t, &local);
        deslocamento = local.tm_gmtoff;
        minutoCache = minuto;
    }
    constexpr int64_t kSegundosDia = 24 * 60 * 60;
    const int64_t segLocal = segUtc + deslocamento;
    const int64_t dia = segLocal >= 0 ? segLocal / kSegundosDia : (segLocal - (kSegundosDia - 1)) / kSegundosDia;
    const int64_t noDia = segLocal - dia * kSegundosDia;
    // What EncodeDateTime makes of the day's date and time, without going through the calendar date: the day's
    // number and the milliseconds into it are whole numbers, which a double holds exactly.
    const double data = static_cast<double>(dia - kEpochOffset);
    const double hora = static_cast<double>(noDia * 1000 + (msUtc - segUtc * 1000)) / MSecsPerDay;
    return TDateTime(data >= 0 ? data + hora : data - hora);
}

TDateTime Now()
{
    using namespace std::chrono;
    return HoraLocalDeUtc(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

TDateTime Date()
{
    return DateOf(Now());
}
