#pragma once
// The form of a candidate's extra attributes: one labelled control per attribute that applies to him (those linked to
// one of his desired positions, then those linked to no position), built inside a region of the page, laid out two
// per row, checked, and saved as his answers in cand_atributos_valores. Only the attributes built here are read back
// and written: a control the browser invents has no entry, and an answer of an attribute that no longer applies
// stays as it is.
//
// Attribute types (first letter of sel_tabela_atributos.tipo): "C" free text, "D" date, "V" number, "O" single choice
// (combo box), "M" multiple choice (check boxes, one answer row per ticked option); any other letter builds no control.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TIWAppForm;
class TIWControl;
class TIWLabelRH;
class TIWLinkRH;
class TIWRegion;
class TLookupCheckboxs;

class TWebControlAttributes
{
public:
    // One attribute as built: its label and control (both belong to the page and go with the entry).
    class TControls
    {
    public:
        TControls(TIWAppForm& form, int32_t id, char tipo, bool obrigatorio);
        ~TControls();
        TControls(const TControls&) = delete;
        TControls& operator=(const TControls&) = delete;

        int32_t id;
        TIWLabelRH* objTitle = nullptr;
        TIWControl* objControl = nullptr;
        char typeControl;
        bool required;
        // "M": the check-box group; "D": the calendar add-on beside the box.
        TLookupCheckboxs* checks = nullptr;
        TIWLinkRH* addOn = nullptr;

        // The answers the control holds now: the ticked options, or the one text (possibly empty).
        std::vector<std::string> valores() const;

    private:
        TIWAppForm& fForm;
    };

    TWebControlAttributes(TIWAppForm& AOwner, int32_t idCandidate, TIWRegion* region);
    ~TWebControlAttributes();
    TWebControlAttributes(const TWebControlAttributes&) = delete;
    TWebControlAttributes& operator=(const TWebControlAttributes&) = delete;

    void setIdCandidate(int32_t id) { idCandidate = id; }
    int32_t getIdCandidate() const { return idCandidate; }
    void setRegion(TIWRegion* r) { region = r; }
    TIWRegion* getRegion() const { return region; }
    void setColumns(int n) { numColumns = n < 1 ? 1 : n; }
    int controlCount() const { return static_cast<int>(aControls.size()); }
    const std::vector<std::unique_ptr<TControls>>& controles() const { return aControls; }

    // (Re)builds the entries of the candidate's attributes, with his stored answers.
    void load();
    // Lays the built controls out in the region.
    void draw();
    // The validation messages, in the entries' order (empty when all is well).
    std::vector<std::string> criticalFound() const;
    // The check-box groups return to the choices they had when built.
    void refresh();
    // Writes the answers in one transaction; false (after the "Erro" alert) when nothing was written.
    bool save();
    // Takes the generated regions out of the page region and frees every entry.
    void clearControls();

private:
    void addControl(int32_t id, const std::string& title, bool obrigatorio, char tipo, const std::string& help);
    TIWLabelRH* createHeader(TControls& c, const std::string& title, const std::string& help);
    void createControl(TControls& c);
    TIWRegion* createRegion(const std::string& nome, const std::string& css, TIWControl* pai);
    std::vector<std::string> getValue(int32_t idAtributo) const;
    // The choices of a choice attribute: the option's id (which names its check box) and text, in stored order.
    struct TOpcao
    {
        int32_t id;
        std::string texto;
    };
    std::vector<TOpcao> getOptions(int32_t idAtributo) const;
    void readAnswers();
    void gravar(const TControls& c);

    TIWAppForm* formOwner;
    TIWRegion* region;
    int32_t idCandidate;
    int numColumns = 1;
    std::vector<std::unique_ptr<TControls>> aControls;
    int lastTabOrder = 0;
    // The regions draw generated, in creation order.
    std::vector<TIWRegion*> fRegioes;
    // The candidate's stored answers, by attribute, as load read them.
    std::vector<std::pair<int32_t, std::string>> fRespostas;
};

// The caption of an attribute's label: the title with only its first letter in capitals, " *" when mandatory.
std::string tituloAtributo(const std::string& nome, bool obrigatorio);
