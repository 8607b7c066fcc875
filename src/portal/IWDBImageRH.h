#pragma once
// A picture held in a field of a data set. The picture reaches the browser through a one-time address of this
// session that names no key; a JPEG, PNG, GIF or BMP goes with its own type, anything else (or nothing) shows
// BlankImageURL, or an empty span when there is none. A Container wraps the picture when the theme needs one.
#include "DataSet.h"
#include "IWControls.h"
#include "IWPrivateFile.h"

#include <memory>
#include <string>
#include <vector>

class TIWApplication;

// The pictures a session's controls wrote last, told by their SHA-256: a step or page opened again shows the same photo
// through a new address to the file already written instead of a file written and removed for every page. The session
// keeps the newest few; one left out goes when no control holds it, once its last address is served.
class TFotosEscritas
{
public:
    static constexpr size_t kMaximo = 4;
    std::shared_ptr<TIWPrivateFile> achar(const std::string& digesto) const;
    void guardar(TIWApplication& app, const std::string& digesto, std::shared_ptr<TIWPrivateFile> arquivo);
    // The address a control handed out last to a file kept here.
    void enderecoDado(const TIWPrivateFile& arquivo, const std::string& endereco);
    bool guarda(const TIWPrivateFile& arquivo) const;

private:
    struct TFoto
    {
        std::string digesto;
        std::shared_ptr<TIWPrivateFile> arquivo;
        std::string endereco;
    };
    // The newest last.
    std::vector<TFoto> fFotos;
};

class TIWDBImageRH : public TIWControl
{
public:
    using TIWControl::TIWControl;
    TDataSource* DataSource = nullptr;
    std::string DataField;
    std::string AltText;
    std::string BlankImageURL;
    // The wrapping element: only its name and attributes are used, copied anew for every render.
    std::unique_ptr<TIWHTMLTag> Container;
    // Set by a page whose data set is filled once and never changed, moved nor replaced by another at the same field
    // while the page lives (a header's photo): the picture written for the first render serves the later ones, its
    // bytes neither copied nor digested again. Otherwise every render reads the field.
    bool DadosFixos = false;
    TNotifyEvent OnClick;

    const TNotifyEvent* EventHandler(TIWEventKind kind) const override;
    // Before the control writes another row's picture, or goes, with its picture's address not yet fetched: the file
    // becomes the session's, removed once the address is served or with the session.
    void entregarArquivo(TIWApplication& app);

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    // The picture's file in the session's cache folder, kept while the field holds the same bytes (told by their
    // SHA-256, not by a copy a session would hold): every render hands out a new one-time address to it instead of
    // writing the picture again. It goes with the control, unless the session's TFotosEscritas keeps it.
    std::shared_ptr<TIWPrivateFile> fArquivo;
    std::string fDigesto;
    std::string fTipo;
    // The address handed out last.
    std::string fEndereco;
    // With DadosFixos, the data set the file was written from.
    const TDataSet* fDadosFixosEscritos = nullptr;

    std::string endereco(TIWApplication& app, const std::string& bytes, const std::string& tipo);
    // A new one-time address to the file.
    std::string enderecoNovo(TIWApplication& app);
};

// The content type of a picture by its first bytes: JPEG, PNG, GIF and BMP; empty for anything else.
std::string tipoImagem(std::string_view bytes);
