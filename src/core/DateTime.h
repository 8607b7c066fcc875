#pragma once
// Dates and times as the system computes with them: a count of days since 30/12/1899, the fraction being the time of
// day. Durations of the time clock are held the same way (a value over 1 is more than 24 hours).
#include <compare>
#include <cstdint>

class TDateTime
{
public:
    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : fValue(days) {}

    constexpr double value() const { return fValue; }
    constexpr bool isZero() const { return fValue == 0.0; }

    constexpr TDateTime& operator+=(double days)
    {
        fValue += days;
        return *this;
    }
    constexpr TDateTime& operator-=(double days)
    {
        fValue -= days;
        return *this;
    }
    friend constexpr TDateTime operator+(TDateTime a, double days) { return TDateTime(a.fValue + days); }
    friend constexpr TDateTime operator-(TDateTime a, double days) { return TDateTime(a.fValue - days); }
    friend constexpr double operator-(TDateTime a, TDateTime b) { return a.fValue - b.fValue; }
    friend constexpr auto operator<=>(TDateTime, TDateTime) = default;
    friend constexpr bool operator==(TDateTime, TDateTime) = default;

private:
    double fValue = 0.0;
};

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = 24.0 * 60 * 60 * 1000;

struct TDataDecodificada
{
    int ano = 0, mes = 0, dia = 0;
};
struct THoraDecodificada
{
    int hora = 0, minuto = 0, segundo = 0, milissegundo = 0;
};

bool IsLeapYear(int ano);
int DaysInAMonth(int ano, int mes);
bool IsValidDate(int ano, int mes, int dia);

// Encoding: an invalid date or time raises EConvertError; the Try forms answer false instead.
TDateTime EncodeDate(int ano, int mes, int dia);
bool TryEncodeDate(int ano, int mes, int dia, TDateTime& resultado);
TDateTime EncodeTime(int hora, int minuto, int segundo, int milissegundo = 0);
bool TryEncodeTime(int hora, int minuto, int segundo, int milissegundo, TDateTime& resultado);
TDateTime EncodeDateTime(int ano, int mes, int dia, int hora, int minuto, int segundo, int milissegundo = 0);

// Decoding splits the whole part (the date) from the fraction (the time, rounded to the millisecond; a time that
// rounds up to 24:00 belongs to the next day).
TDataDecodificada DecodeDate(TDateTime dt);
void DecodeDate(TDateTime dt, int& ano, int& mes, int& dia);
THoraDecodificada DecodeTime(TDateTime dt);
void DecodeTime(TDateTime dt, int& hora, int& minuto, int& segundo, int& milissegundo);

TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);
int YearOf(TDateTime dt);
int MonthOf(TDateTime dt);
int DayOf(TDateTime dt);
int HourOf(TDateTime dt);
int MinuteOf(TDateTime dt);
int SecondOf(TDateTime dt);

int DayOfWeek(TDateTime dt);    // 1 = Sunday .. 7 = Saturday
int DayOfTheWeek(TDateTime dt); // 1 = Monday .. 7 = Sunday
int DayOfTheYear(TDateTime dt);

// Months are added keeping the day, clamped to the last day of the resulting month; the time is kept.
TDateTime IncMonth(TDateTime dt, int meses = 1);
TDateTime IncYear(TDateTime dt, int anos = 1);
TDateTime IncDay(TDateTime dt, int dias = 1);
TDateTime IncMinute(TDateTime dt, int64_t minutos = 1);

// Whole days between two moments, whatever their order (a half millisecond of tolerance, as the desktop suite).
int64_t DaysBetween(TDateTime a, TDateTime b);
int64_t MinutesBetween(TDateTime a, TDateTime b);

TDateTime StartOfTheMonth(TDateTime dt);
TDateTime EndOfTheMonth(TDateTime dt); // last day of the month at 23:59:59.999
TDateTime StartOfTheYear(TDateTime dt);
TDateTime EndOfTheYear(TDateTime dt);

// The machine's clock in the portal's time zone (America/Sao_Paulo unless TZ says otherwise). Business rules use the
// database's clock instead.
TDateTime Now();
TDateTime Date();
