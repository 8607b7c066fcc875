// The portal's page script. The server renders whole pages; this script sends the events of the page's controls
// (a click on an element whose id is a control's HTML name, a change, a timer, a key typed) with the page's form and
// its token, puts the answer in place of the page, runs the page's start-up lines again and re-initialises the jQuery
// plugins, showing a loading indicator while an event is on its way.
(function () {
    'use strict';

    var qx = (window.qx = window.qx || {});
    var events = {};
    var timers = [];
    var loaded = {};

    if (window.htmx) htmx.config.historyEnabled = false;

    function form() {
        return document.forms.SubmitForm;
    }

    function indicator(on) {
        var el = document.getElementById('qx-carregando');
        if (!el) {
            el = document.createElement('div');
            el.id = 'qx-carregando';
            el.innerHTML = '<i class="fa fa-spinner fa-spin fa-3x"></i>';
            document.documentElement.appendChild(el);
        }
        document.documentElement.classList.toggle('qx-ocupado', on);
    }

    function runScripts(root) {
        var scripts = Array.prototype.slice.call(root.querySelectorAll('script'));
        var chain = Promise.resolve();
        scripts.forEach(function (old) {
            chain = chain.then(function () {
                var src = old.getAttribute('src');
                if (src && loaded[src]) return;
                return new Promise(function (resolve) {
                    var s = document.createElement('script');
                    if (src) {
                        s.src = src;
                        s.async = false;
                        s.onload = s.onerror = function () { resolve(); };
                        loaded[src] = true;
                    } else {
                        s.text = old.text;
                    }
                    old.parentNode.replaceChild(s, old);
                    if (!src) resolve();
                });
            });
        });
        return chain;
    }

    // Plugins of the theme that pages use through css classes.
    qx.initPlugins = function (root) {
        var $ = window.jQuery;
        if (!$) return;
        var $root = $(root || document.body);
        if ($.fn.select2)
            $root.find('select.select2').each(function () {
                $(this).select2({ width: '100%' });
                // The box that shows the choice is select2's own: it takes the list's label as its name.
                var rotulo = this.id ? $.trim($('label[for="' + this.id + '"]').text()) : '';
                if (rotulo)
                    $(this).next('.select2').find('.select2-selection, .select2-selection__rendered')
                        .attr('aria-label', rotulo);
            });
        // The text typed stays as typed: the server reads it and refuses a date that does not exist, where the
        // picker's own reading would roll 31/02 over into March.
        // A key typed in the field closes its calendar: left open over the page after the date was typed, the
        // calendar took the click meant for what lay beneath it (a step's "Próximo") as the pick of a day, and the
        // date typed was silently replaced.
        if ($.fn.datepicker)
            $root.find('.datepicker').datepicker({ format: 'dd/mm/yyyy', language: 'pt-BR', autoclose: true,
                forceParse: false }).on('keydown', function (e) {
                if (e.key && (e.key.length === 1 || e.key === 'Backspace' || e.key === 'Delete'))
                    $(this).datepicker('hide');
            }).on('input', function () {
                // Text that comes without key presses (a paste, a phone keyboard's word, a script's fill) closes it too.
                $(this).datepicker('hide');
            });
        if ($.fn.inputmask) {
            // Esc only closes the calendar: the mask's own Esc would put back what the field held before the user
            // typed, emptying a date just typed.
            $root.find('.mask-data').inputmask('99/99/9999', { undoOnEscape: false });
            $root.find('.mask-cpf').inputmask('999.999.999-99');
            $root.find('.mask-cep').inputmask('99999-999');
            $root.find('.mask-hora').inputmask('99:99');
            // A date pasted into a masked field goes through the mask as typed text: the picker's own reading of a
            // paste, which runs first, would put today's date in place of text it cannot read and roll 31/02 over.
            // A paste with no digit in it is refused, as its keys typed one by one would be.
            $root.find('.mask-data').each(function () {
                this.addEventListener('paste', function (e) {
                    var texto = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
                    if (/[0-9]/.test(texto)) return;
                    e.preventDefault();
                    e.stopImmediatePropagation();
                }, true);
            });
            $root.find('.mask-data').each(function () {
                this.addEventListener('keydown', completarDiaOuMes, true);
            });
            $root.find('.datepicker.mask-data').each(function () {
                var campo = this;
                var picker = $(campo).data('datepicker');
                (picker && picker._events ? picker._events : []).forEach(function (par) {
                    var eventos = par[par.length - 1];
                    if (par[0][0] !== campo || !eventos.paste) return;
                    $(campo).off('paste', eventos.paste);
                    delete eventos.paste;
                });
            });
        }
        if ($.fn.tooltip) $root.find('[rel=tooltip]').tooltip();
    };

    // Esc on a date field closes its calendar and does nothing else: the calendar's own Esc would open it again once
    // closed. Bound when each calendar is made, so it is changed before the page's plugins start.
    if (window.jQuery && window.jQuery.fn.datepicker && window.jQuery.fn.datepicker.Constructor) {
        var calendario = window.jQuery.fn.datepicker.Constructor.prototype;
        var teclaDoCalendario = calendario.keydown;
        calendario.keydown = function (e) {
            if (e.keyCode !== 27) return teclaDoCalendario.apply(this, arguments);
            if (!this.picker.is(':visible')) return;
            this.hide();
            e.preventDefault();
            e.stopPropagation();
        };
    }

    // A "/" typed after a single digit of day or month ("1/1/2030") ends that part with a leading zero: the mask
    // would otherwise take the next digits into it ("11/20/30__").
    function completarDiaOuMes(e) {
        if (e.key !== '/' || e.ctrlKey || e.altKey || e.metaKey) return;
        var campo = e.target;
        var posicao = campo.selectionStart;
        if (posicao !== campo.selectionEnd) return;
        var inicio = posicao === 1 ? 0 : posicao === 4 ? 3 : -1;
        if (inicio < 0 || !/^[0-9]_$/.test(campo.value.substr(inicio, 2))) return;
        e.preventDefault();
        e.stopImmediatePropagation();
        var valor = campo.value;
        campo.inputmask.setValue(valor.substr(0, inicio) + '0' + valor.charAt(inicio) + valor.substr(inicio + 2));
        campo.setSelectionRange(inicio + 3, inicio + 3);
        if (window.jQuery && window.jQuery(campo).data('datepicker')) window.jQuery(campo).datepicker('hide');
    }

    // Called by the script at the end of every page: the controls that have server events, and the start-up lines.
    qx.page = function (eventMap, startup) {
        events = eventMap || {};
        timers.forEach(clearInterval);
        timers = [];
        Object.keys(events).forEach(function (id) {
            if (events[id].click) window[id + '_onclick'] = function () { qx.click(id); return false; };
        });
        var run = function () {
            if (primeiraPagina) {
                primeiraPagina = false;
                valoresDoServidor = valoresDosCampos(form());
                restaurarDigitado();
            }
            qx.initPlugins(document.body);
            try {
                startup();
            } catch (e) {
                if (window.console) console.error(e);
            }
            marcarEndereco();
        };
        if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', run);
        else run();
    };

    // The page's events go to the server one at a time, in the order they were made. An event made while an answer
    // is on its way waits for that answer and its page's start-up lines, and then goes with the values of the page
    // the answer put in place: a "Próximo" pressed right after "Adicionar" saves the row just added. The page shows
    // its busy state from the first event until the answer of the last one is in place. What waits is dropped when
    // the page it was made on is gone: after an answer that leads to another page, that failed or that brought a
    // message (the user reads it first), and when the new page offers no such event of that control. A click of a
    // control whose own click is still on its way is the same click given twice, and is not sent again.
    var eventos = [];
    var enviando = null;
    var saindo = false;
    var geracaoPagina = 0;
    var trocaEmCurso = Promise.resolve();
    var respostaFalhou = false;

    function ocupado() {
        var paginaEsperando = eventos.some(function (e) { return !e.async; });
        indicator(saindo || paginaEsperando || Boolean(enviando && !enviando.async));
    }

    function mesmoEvento(a, b) {
        return Boolean(a && b && a.control === b.control && a.kind === b.kind && a.async === b.async);
    }

    // Drops the events waiting that `descartar` takes (all of them without it).
    function descartarEventos(descartar) {
        eventos = eventos.filter(function (e) {
            if (descartar && !descartar(e)) return true;
            e.feito();
            return false;
        });
    }

    function enfileirar(control, kind, async, geracao) {
        var evento = { control: control, kind: kind, async: async, geracao: geracao === undefined ? geracaoPagina : geracao };
        if (saindo) return Promise.resolve();
        for (var i = 0; i < eventos.length; i++)
            if (mesmoEvento(eventos[i], evento)) return eventos[i].promessa;
        if (kind === 'click' && mesmoEvento(enviando, evento)) return enviando.promessa;
        evento.promessa = new Promise(function (resolve) { evento.feito = resolve; });
        eventos.push(evento);
        proximoEvento();
        return evento.promessa;
    }

    // Whether the page in place still offers the event (the page it was made on may have been replaced meanwhile).
    function oferecido(evento) {
        if (evento.geracao === geracaoPagina || evento.kind === 'timer') return true;
        var e = events[evento.control];
        return Boolean(e && e[evento.kind]);
    }

    function proximoEvento() {
        if (enviando || !eventos.length) {
            ocupado();
            return;
        }
        var evento = (enviando = eventos.shift());
        ocupado();
        var envio = !oferecido(evento) ? Promise.resolve(false) : evento.async ? postarAssincrono(evento) : postarPagina(evento);
        envio.catch(function () { respostaFalhou = true; }).then(function (comMensagem) {
            // The answer's own page may already have sent an event (the "Sim" of a question it asked): that one
            // stays.
            if (saindo || respostaFalhou) descartarEventos();
            else if (comMensagem) descartarEventos(function (e) { return e.geracao !== geracaoPagina; });
            enviando = null;
            valoresEnviados = null;
            evento.feito();
            proximoEvento();
        });
    }

    function postarPagina(evento) {
        var f = form();
        if (!f || !window.htmx) return Promise.resolve();
        f.elements.qx_control.value = evento.control;
        f.elements.qx_event.value = evento.kind;
        respostaFalhou = false;
        trocaEmCurso = Promise.resolve(false);
        valoresEnviados = valoresDosCampos(f);
        return htmx.ajax('POST', f.getAttribute('action') || '/', { source: f, target: 'body', swap: 'innerHTML' })
            .then(function () { return trocaEmCurso; });
    }

    // An asynchronous event posts the page's values without re-rendering it; the answer may carry script lines or a
    // new page.
    function postarAssincrono(evento) {
        var f = form();
        if (!f) return Promise.resolve();
        var data = new FormData(f);
        Array.from(data.keys()).forEach(function (k) {
            if (data.get(k) instanceof File) data.delete(k);
        });
        data.set('qx_control', evento.control);
        data.set('qx_event', evento.kind);
        data.set('qx_async', '1');
        respostaFalhou = false;
        var enviados = valoresDosCampos(f);
        return fetch(f.getAttribute('action') || '/', { method: 'POST', body: data, credentials: 'same-origin' })
            .then(function (r) { return r.ok ? r.json() : {}; })
            .then(function (answer) {
                var antes = mensagensMostradas;
                if (answer.redirect) {
                    sair(answer.redirect);
                    window.location.href = answer.redirect;
                } else if (answer.script) {
                    respostaAssincrona = {
                        enviados: enviados,
                        superada: eventos.some(function (e) { return mesmoEvento(e, evento); }),
                    };
                    try {
                        new Function(answer.script)();
                    } finally {
                        respostaAssincrona = null;
                    }
                }
                return mensagensMostradas !== antes;
            })
            .catch(function () { return false; });
    }

    // The asynchronous answer whose script is running: the page's values as its event posted them, and whether a
    // later event of the same control waits to be sent. The values such an answer gives its fields were worked out
    // from what the page held when the event left; a key typed since makes them older than the page.
    var respostaAssincrona = null;

    // Whether a value the running answer gives the field would put back an older text: the field changed since the
    // event took it (the user typed on), or the same control's next event is waiting with a newer page and its answer
    // brings the values again. A field that still holds what was sent takes the server's value, reformatted or
    // refused as it may be.
    function respostaAntiga(el) {
        var r = respostaAssincrona;
        if (!r || !el.name) return false;
        if (r.superada) return true;
        var enviado = r.enviados[el.name];
        var atual = valoresDosCampos(form())[el.name];
        return Boolean(enviado && atual && enviado.texto !== atual.texto);
    }

    // What the user types while an answer is on its way is not lost when the answer replaces the page. The values of
    // the page's fields are kept as the event took them; a field the user changed after that keeps the user's value
    // on the new page, where the server left it as sent (a value the server changed itself is the server's) and it is
    // still a field the user can fill in. The next event sends it with the rest of the page, and the field the user
    // was in keeps the focus and the caret.
    var valoresEnviados = null;
    var campoPendente = null;

    // The fields of the form the user fills in, by name: a name's list holds the radio buttons of its group.
    function camposDoFormulario(f) {
        var campos = {};
        Array.prototype.forEach.call(f ? f.elements : [], function (el) {
            if (!el.name || !/^(INPUT|SELECT|TEXTAREA)$/.test(el.tagName) ||
                /^(hidden|file|submit|button|reset|image)$/.test(el.type))
                return;
            (campos[el.name] = campos[el.name] || []).push(el);
        });
        return campos;
    }

    function marcavel(el) {
        return el.type === 'checkbox' || el.type === 'radio';
    }

    function escolhidas(select) {
        return Array.prototype.filter.call(select.options, function (o) { return o.selected; })
            .map(function (o) { return o.value; });
    }

    // Each field's value (a list's chosen options, a box's mark) and its kind, which the new page's field must match.
    function valoresDosCampos(f) {
        var campos = camposDoFormulario(f);
        var valores = {};
        Object.keys(campos).forEach(function (nome) {
            var els = campos[nome];
            valores[nome] = {
                tipo: els.map(function (el) { return el.type + (marcavel(el) ? ':' + el.value : ''); }).join('|'),
                valor: els.map(function (el) {
                    return marcavel(el) ? el.checked : el.tagName === 'SELECT' ? escolhidas(el) : el.value;
                }),
            };
            valores[nome].texto = JSON.stringify(valores[nome].valor);
        });
        return valores;
    }

    function aceitaValor(els, valor) {
        return els.every(function (el, i) {
            if (el.disabled || el.readOnly) return false;
            if (el.tagName !== 'SELECT') return true;
            var opcoes = Array.prototype.map.call(el.options, function (o) { return o.value; });
            return valor[i].every(function (v) { return opcoes.indexOf(v) >= 0; });
        });
    }

    function darValor(els, valor) {
        els.forEach(function (el, i) {
            if (marcavel(el)) el.checked = valor[i];
            else if (el.tagName === 'SELECT')
                Array.prototype.forEach.call(el.options, function (o) { o.selected = valor[i].indexOf(o.value) >= 0; });
            else el.value = valor[i];
        });
    }

    // The field the user is in, with its caret, while the answer is taking the page's place.
    function campoDoUsuario() {
        var el = document.activeElement;
        if (!el || !el.id || !el.name || !form() || el.form !== form()) return null;
        if (!camposDoFormulario(form())[el.name]) return null;
        var campo = { id: el.id, valor: el.value };
        try {
            campo.inicio = el.selectionStart;
            campo.fim = el.selectionEnd;
            campo.direcao = el.selectionDirection;
        } catch (e) {
            campo.inicio = null;
        }
        return campo;
    }

    // Puts the user's values into the new page's fields, before its start-up lines run so that they and the plugins
    // see them; answers the names of the fields kept.
    function manterDigitado(enviados, doUsuario) {
        var campos = camposDoFormulario(form());
        var novos = valoresDosCampos(form());
        var mantidos = {};
        Object.keys(doUsuario).forEach(function (nome) {
            var enviado = enviados[nome], usuario = doUsuario[nome], novo = novos[nome], els = campos[nome];
            if (!enviado || !novo || enviado.texto === usuario.texto || enviado.tipo !== usuario.tipo) return;
            if (novo.tipo !== usuario.tipo || novo.texto !== enviado.texto || !aceitaValor(els, usuario.valor)) return;
            darValor(els, usuario.valor);
            mantidos[nome] = true;
        });
        return mantidos;
    }

    // Gives the focus back to the user's field on the new page, with the caret where it was when the field holds the
    // same text; false while the field cannot take it (a dialog's field before the dialog is shown again). A field
    // whose value was kept while the user was in it sends its change when he leaves it, as a value typed there would.
    function devolverCampo(campo, mantidos) {
        var el = document.getElementById(campo.id);
        if (!el || el.disabled || !el.name || !camposDoFormulario(form())[el.name]) return true;
        if (el.getClientRects().length === 0) return false;
        el.focus();
        if (el.value === campo.valor && campo.inicio !== null && campo.inicio !== undefined) {
            try {
                el.setSelectionRange(campo.inicio, campo.fim, campo.direcao || 'none');
            } catch (e) {
                // A field that has no caret (a list, a box).
            }
        }
        if (mantidos[el.name] && !marcavel(el) && el.tagName !== 'SELECT') avisarMudancaAoSair(el);
        return true;
    }

    function avisarMudancaAoSair(el) {
        var pendente = true;
        el.addEventListener('change', function () { pendente = false; }, { once: true });
        el.addEventListener('blur', function () {
            if (pendente) el.dispatchEvent(new Event('change', { bubbles: true }));
        }, { once: true });
    }

    // The page's address carries its number among the pages the session showed ("/?pagina=7"): an event's answer that
    // leads to another page loads it at another address, so the browser keeps an entry of its history for each page,
    // and its Back and Forward ask the server for that page again.
    var avancando = false;

    function paginaMostrada() {
        var el = form() && form().elements.qx_pagina;
        return el ? { numero: el.value, chave: el.getAttribute('data-chave') || '',
            login: el.getAttribute('data-login') || '', classe: el.getAttribute('data-classe') || '' } : null;
    }

    function marcarEndereco() {
        var pagina = paginaMostrada();
        if (!pagina || avancando || location.pathname !== '/' || !window.history.replaceState) return;
        var endereco = '/?pagina=' + encodeURIComponent(pagina.numero);
        if (location.pathname + location.search !== endereco)
            history.replaceState(history.state, '', endereco + location.hash);
    }

    // Asked by the server on a page from before the session's history began (Back from the first page after the
    // login): the browser goes forward again, to the page the session is on.
    qx.avancar = function () {
        avancando = true;
        history.forward();
    };

    // What the user typed and has not sent survives a reload of the page (F5). As the page goes, the fields whose
    // values differ from those the server sent are kept in the tab only (sessionStorage), with the page's number and
    // its login's key; the next page puts them back into the same fields when it is that same page, and drops them
    // whatever it is. A page of another login or session has another key, so nothing typed reaches it. Passwords are
    // never kept, nor files.
    // When an event finds its session ended (a laptop that slept past the idle time), what was typed is also kept for
    // the same page of the same login: the entry page and the login, which belong to no login, leave it, and the page
    // of that class the person opens once logged in again gets it back. A page of another login, and a logout, drop it.
    var GUARDADO = 'qx.digitado';
    var GUARDADO_AO_ENCERRAR = 'qx.digitadoAoEncerrar';
    var valoresDoServidor = null;
    var primeiraPagina = true;
    var sessaoEncerrada = false;

    // The browser leaves the page for that address, the answer of its event.
    function sair(destino) {
        saindo = true;
        if (/[?&]sessao=encerrada(&|$)/.test(destino)) sessaoEncerrada = true;
    }

    function guardarDigitado() {
        var pagina = paginaMostrada();
        if (!pagina || !valoresDoServidor) return;
        var atuais = valoresDosCampos(form());
        var campos = {};
        Object.keys(atuais).forEach(function (nome) {
            var atual = atuais[nome], doServidor = valoresDoServidor[nome];
            if (/(^|\|)password/.test(atual.tipo) || !doServidor || doServidor.tipo !== atual.tipo ||
                doServidor.texto === atual.texto)
                return;
            campos[nome] = { tipo: atual.tipo, valor: atual.valor };
        });
        var algum = Object.keys(campos).length > 0;
        try {
            if (algum)
                sessionStorage.setItem(GUARDADO, JSON.stringify({ chave: pagina.chave, numero: pagina.numero,
                    campos: campos }));
            else sessionStorage.removeItem(GUARDADO);
            if (sessaoEncerrada && algum)
                sessionStorage.setItem(GUARDADO_AO_ENCERRAR, JSON.stringify({ login: pagina.login,
                    classe: pagina.classe, campos: campos }));
        } catch (e) {
            // Storage refused (full, or turned off): a reload shows the page as the server has it.
        }
    }
    window.addEventListener('pagehide', guardarDigitado);

    function lerGuardado(chave) {
        try {
            return JSON.parse(sessionStorage.getItem(chave) || 'null');
        } catch (e) {
            return null;
        }
    }

    function esquecer(chave) {
        try {
            sessionStorage.removeItem(chave);
        } catch (e) {
            // Nothing could be kept either.
        }
    }

    // Puts the kept values into the page's fields of the same names and kinds.
    function devolverGuardados(guardados) {
        var campos = camposDoFormulario(form());
        var valores = valoresDosCampos(form());
        Object.keys(guardados || {}).forEach(function (nome) {
            var salvo = guardados[nome];
            if (!campos[nome] || valores[nome].tipo !== salvo.tipo || /(^|\|)password/.test(salvo.tipo) ||
                !aceitaValor(campos[nome], salvo.valor))
                return;
            darValor(campos[nome], salvo.valor);
        });
    }

    function restaurarDigitado() {
        var guardado = lerGuardado(GUARDADO);
        esquecer(GUARDADO);
        var pagina = paginaMostrada();
        if (guardado && pagina && guardado.chave === pagina.chave && guardado.numero === pagina.numero)
            devolverGuardados(guardado.campos);
        var aoEncerrar = lerGuardado(GUARDADO_AO_ENCERRAR);
        if (!aoEncerrar || !pagina) return;
        if (pagina.login === aoEncerrar.login && pagina.classe === aoEncerrar.classe) {
            esquecer(GUARDADO_AO_ENCERRAR);
            devolverGuardados(aoEncerrar.campos);
        } else if (pagina.login && pagina.login !== aoEncerrar.login) esquecer(GUARDADO_AO_ENCERRAR);
    }

    // Said by the page after a logout.
    qx.esquecerDigitado = function () {
        esquecer(GUARDADO_AO_ENCERRAR);
    };

    qx.send = function (control, kind, geracao) {
        return enfileirar(control, kind, false, geracao);
    };

    qx.click = function (control) {
        var e = events[control];
        if (!e || !e.click) return;
        var geracao = geracaoPagina;
        if (!e.confirm) {
            qx.send(control, 'click', geracao);
            return;
        }
        qx.confirmar(e.confirm).then(function (sim) {
            if (sim) qx.send(control, 'click', geracao);
        });
    };

    qx.async = function (control, kind) {
        return enfileirar(control, kind, true);
    };

    qx.timer = function (control, interval) {
        timers.push(setInterval(function () { qx.async(control, 'timer'); }, interval));
    };

    // The value of an input as an asynchronous answer sets it, leaving the caret alone when nothing changes, and
    // leaving alone a field that the user has changed since the answer's event was sent.
    qx.valor = function (id, valor) {
        var el = document.getElementById(id);
        if (el && el.value !== valor && !respostaAntiga(el)) el.value = valor;
    };

    qx.download = function (url) {
        window.location.href = url;
    };

    // The element of a control with a click event that a click on `alvo` belongs to.
    function controleDoClique(alvo) {
        for (var el = alvo; el && el !== document; el = el.parentNode) {
            // An element that calls its control's click function itself (a dialog's buttons) is not sent twice.
            if (el.id && events[el.id] && events[el.id].click && !el.hasAttribute('onclick')) return el;
        }
        return null;
    }

    document.addEventListener('click', function (e) {
        var el = controleDoClique(e.target);
        if (!el) return;
        var tag = e.target.tagName;
        // A click on a label's text reaches its input as a click of its own, which sends the event once.
        var rotulo = e.target.closest ? e.target.closest('label') : null;
        if (tag !== 'INPUT' && rotulo && rotulo.querySelector('input') && el.contains(rotulo)) return;
        // Check boxes and radio buttons keep their own click; the event goes once the value has changed.
        if (tag === 'INPUT' || tag === 'LABEL') {
            var id = el.id;
            setTimeout(function () { qx.click(id); }, 0);
        } else {
            e.preventDefault();
            qx.click(el.id);
        }
    });

    // A press on a button is a click even when the page turns busy under it. Leaving a field on the press sends the
    // field's change, and the busy layer (#qx-carregando) then covers the button before it is released, or the answer
    // puts a new page in its place: the browser's click, if any, goes to neither. A press released over the same
    // control, under the busy layer or on the new page, is clicked here, and its event waits for the answer, as any
    // event made meanwhile does. One released elsewhere (moved away, or over a dialog) is no click.
    var pressionado = null;
    var ultimoClique = null;
    window.addEventListener('click', function (e) {
        var el = controleDoClique(e.target);
        if (el) ultimoClique = el.id;
    }, true);
    document.addEventListener('mousedown', function (e) {
        var el = e.button === 0 ? controleDoClique(e.target) : null;
        pressionado = el && !/^(INPUT|LABEL)$/.test(el.tagName) ? el.id : null;
    }, true);
    document.addEventListener('mouseup', function (e) {
        var id = pressionado;
        pressionado = null;
        var el = id && e.button === 0 ? document.getElementById(id) : null;
        if (!el || controleDoClique(el) !== el) return;
        var r = el.getBoundingClientRect();
        if (e.clientX < r.left || e.clientX >= r.right || e.clientY < r.top || e.clientY >= r.bottom) return;
        var topo = document.elementFromPoint(e.clientX, e.clientY);
        if (!el.contains(topo) && topo !== document.getElementById('qx-carregando')) return;
        // The browser's own click, when it comes, follows the release at once.
        ultimoClique = null;
        setTimeout(function () {
            if (ultimoClique !== id) qx.click(id);
        }, 0);
    }, true);

    // A key typed in an input with a key event goes once the input holds it, in the page's order of events: keys typed
    // while the input's event is on its way join the one event that waits for it, which takes the input as it is when
    // it leaves, and goes before a click made after them (a "Lançar" saves the figures of the text typed last).
    document.addEventListener('keyup', function (e) {
        var el = e.target;
        if (el && el.id && events[el.id] && events[el.id].keypress) qx.async(el.id, 'keypress');
    });

    function onChange(e) {
        var el = e.target;
        if (el && el.id && events[el.id] && events[el.id].change) qx.send(el.id, 'change');
    }
    // select2 reports changes through jQuery only; jQuery also sees the browser's own change events.
    if (window.jQuery) window.jQuery(document).on('change', onChange);
    else document.addEventListener('change', onChange);

    // The answer to an event is the whole page: its body takes the place of the current one here, and its scripts
    // run in order (a page's script files are not loaded twice).
    document.addEventListener('htmx:beforeSwap', function (e) {
        var d = e.detail;
        if (!d || d.target !== document.body || !d.xhr || d.xhr.status >= 400) return;
        d.shouldSwap = false;
        focoAntesDaTroca = document.activeElement && document.activeElement.id;
        var enviados = valoresEnviados;
        var doUsuario = enviados && valoresDosCampos(form());
        var campo = enviados && campoDoUsuario();
        valoresEnviados = null;
        var doc = new DOMParser().parseFromString(d.serverResponse, 'text/html');
        if (doc.title) document.title = doc.title;
        document.body.className = doc.body.className;
        document.body.replaceChildren.apply(document.body, Array.prototype.map.call(
            Array.prototype.slice.call(doc.body.childNodes), function (n) { return document.adoptNode(n); }));
        valoresDoServidor = valoresDosCampos(form());
        var mantidos = enviados ? manterDigitado(enviados, doUsuario) : {};
        campoPendente = campo && !devolverCampo(campo, mantidos) ? { campo: campo, mantidos: mantidos } : null;
        ++geracaoPagina;
        var mensagensAntes = mensagensMostradas;
        trocaEmCurso = runScripts(document.body).then(function () {
            // A field not shown yet takes the focus once it is, unless the start-up lines gave it elsewhere: a
            // dialog's field at the end of the dialog's fade-in.
            if (campoPendente && (!document.activeElement || document.activeElement === document.body) &&
                devolverCampo(campoPendente.campo, campoPendente.mantidos))
                campoPendente = null;
            depoisDaTroca();
            return mensagensMostradas !== mensagensAntes;
        });
    });
    // An answer that leads to another page: the browser leaves this one, and nothing more is sent from it.
    document.addEventListener('htmx:beforeOnLoad', function (e) {
        var xhr = e.detail && e.detail.xhr;
        var destino = xhr && xhr.getResponseHeader('HX-Redirect');
        if (destino) sair(destino);
    });
    // A page the browser shows again from its cache (going back) starts idle, and asks the server for the page: the
    // session may have gone on to others since, and opens this one again.
    window.addEventListener('pageshow', function (e) {
        if (!e.persisted) return;
        saindo = false;
        ocupado();
        if (paginaMostrada()) location.reload();
    });
    // What the server said when it refused a request (a file too large, too many files at once, the session limit):
    // its short text, or the message of its error page. Only when it said nothing readable does the page say so itself.
    function textoDaRecusa(xhr, status) {
        var tipo = (xhr && xhr.getResponseHeader('Content-Type')) || '';
        var corpo = xhr ? xhr.responseText : '';
        var texto = '';
        if (corpo && tipo.indexOf('text/plain') === 0) texto = corpo;
        else if (corpo && tipo.indexOf('text/html') === 0) {
            var erro = new DOMParser().parseFromString(corpo, 'text/html').getElementById('qx-erro');
            texto = erro ? erro.textContent : '';
        }
        texto = texto.trim();
        if (texto && texto.length <= 500) return texto;
        return status === 403 ? 'Requisição recusada.' : 'Não foi possível atender a requisição (' + status + ').';
    }
    document.addEventListener('htmx:responseError', function (e) {
        respostaFalhou = true;
        var xhr = e.detail && e.detail.xhr;
        var status = xhr ? xhr.status : 0;
        qx.mensagem(textoDaRecusa(xhr, status), 'Erro');
    });
    document.addEventListener('DOMContentLoaded', function () {
        Array.prototype.forEach.call(document.querySelectorAll('script[src]'), function (s) {
            loaded[s.getAttribute('src')] = true;
        });
    });

    // Messages and confirmations: one titled dialog of the portal's look in place of the browser's own boxes. They
    // come one at a time, in the order asked; the focus stays inside while one is open and goes back to where it was.
    var TITULOS_ICONES = { 'Erro': 'fa-times-circle', 'Informação': 'fa-info-circle', 'Sucesso': 'fa-check-circle',
        'Confirmação': 'fa-question-circle' };
    var fila = Promise.resolve();
    var focoAntesDaTroca = null;
    // Messages asked for so far (an event's answer that brings one stops the events made before it was read).
    var mensagensMostradas = 0;

    function elemento(tag, classe, texto) {
        var el = document.createElement(tag);
        if (classe) el.className = classe;
        if (texto !== undefined) el.textContent = texto;
        return el;
    }

    // Where the focus goes back to: the element that had it, or, when an event's answer replaced the page, the
    // element of the new page with the same id.
    function lembrarFoco() {
        var ativo = document.activeElement;
        if (ativo && ativo !== document.body && document.contains(ativo) && ativo.id) return ativo.id;
        if (ativo && ativo !== document.body && document.contains(ativo)) return ativo;
        return focoAntesDaTroca;
    }

    function devolverFoco(alvo) {
        var el = typeof alvo === 'string' ? document.getElementById(alvo) : alvo;
        if (el && document.contains(el) && el.focus) el.focus();
    }

    function focaveis(raiz) {
        return Array.prototype.filter.call(raiz.querySelectorAll(
            'a[href], button, input, select, textarea, [tabindex]:not([tabindex="-1"])'), function (el) {
            return !el.disabled && el.getAttribute('disabled') !== 'true' && el.type !== 'hidden' &&
                el.getClientRects().length > 0;
        });
    }

    function dialogoAberto() {
        var abertos = Array.prototype.filter.call(document.querySelectorAll('.modal'), function (m) {
            var bs = window.jQuery && window.jQuery(m).data('bs.modal');
            return m.classList.contains('qx-dialogo-aberto') || (bs && bs.isShown);
        });
        return abertos[abertos.length - 1] || null;
    }

    // Tab and Shift+Tab go round the open dialog's controls.
    document.addEventListener('keydown', function (e) {
        if (e.key !== 'Tab') return;
        var dialogo = dialogoAberto();
        if (!dialogo) return;
        var lista = focaveis(dialogo);
        if (!lista.length) {
            e.preventDefault();
            dialogo.focus();
            return;
        }
        var i = lista.indexOf(document.activeElement);
        if (i < 0 || (e.shiftKey && i === 0) || (!e.shiftKey && i === lista.length - 1)) {
            e.preventDefault();
            lista[e.shiftKey ? lista.length - 1 : 0].focus();
        }
    });
    document.addEventListener('focusin', function (e) {
        var dialogo = dialogoAberto();
        if (dialogo && !dialogo.contains(e.target)) {
            var lista = focaveis(dialogo);
            (lista[0] || dialogo).focus();
        }
    });

    // The page's own dialogs (opened and closed by its events) get the same care: the focus moves in when one opens,
    // and back when it closes, also when the event's answer that closed it replaced the page. Bootstrap's own focus
    // keeping knows only its dialog and would pull the focus back from a message shown over it, so the handler above
    // keeps it for every dialog.
    if (window.jQuery && window.jQuery.fn.modal) window.jQuery.fn.modal.Constructor.prototype.enforceFocus = function () {};
    var focoDoDialogo = null;
    if (window.jQuery) {
        // At the end of its fade-in Bootstrap gives the focus to the dialog itself. A user who clicked into one of its
        // fields during the fade keeps the focus there, with what he typed and the caret where it was.
        window.jQuery(document).on('show.bs.modal', '.modal', function () {
            var dialogo = this;
            if (dialogo.qxFocoDoUsuario) return;
            dialogo.qxFocoDoUsuario = true;
            dialogo.focus = function () {
                var ativo = document.activeElement;
                if (ativo && ativo !== dialogo && dialogo.contains(ativo)) return;
                HTMLElement.prototype.focus.apply(dialogo, arguments);
            };
        });
        window.jQuery(document).on('shown.bs.modal', '.modal', function () {
            if (!focoDoDialogo) focoDoDialogo = focoAntesDaTroca;
            var pendente = campoPendente;
            campoPendente = null;
            if (pendente && this.contains(document.getElementById(pendente.campo.id)) &&
                (!document.activeElement || document.activeElement === document.body || document.activeElement === this))
                devolverCampo(pendente.campo, pendente.mantidos);
            if (!this.contains(document.activeElement)) {
                var lista = focaveis(this);
                (lista[0] || this).focus();
            }
        });
        window.jQuery(document).on('hidden.bs.modal', '.modal', function () {
            devolverFoco(focoDoDialogo);
        });
    }
    // The answer to the event that closed a dialog may come before the dialog has faded out, and then replaces it.
    function depoisDaTroca() {
        if (dialogoAberto()) {
            if (!focoDoDialogo) focoDoDialogo = focoAntesDaTroca;
        } else if (focoDoDialogo) {
            devolverFoco(focoDoDialogo);
            focoDoDialogo = null;
        }
    }

    function mostrarDialogo(texto, titulo, botoes) {
        var anterior = lembrarFoco();
        var id = 'qx-mensagem';
        var dialogo = elemento('div', 'modal qx-mensagem in');
        dialogo.id = id;
        dialogo.setAttribute('role', botoes.length > 1 ? 'alertdialog' : 'dialog');
        dialogo.setAttribute('aria-modal', 'true');
        dialogo.setAttribute('aria-labelledby', id + '-titulo');
        dialogo.setAttribute('aria-describedby', id + '-texto');
        dialogo.tabIndex = -1;
        var conteudo = dialogo.appendChild(elemento('div', 'modal-dialog')).appendChild(elemento('div', 'modal-content'));
        var h2 = conteudo.appendChild(elemento('div', 'modal-header info-header')).appendChild(elemento('h2', 'modal-title'));
        h2.id = id + '-titulo';
        var icone = h2.appendChild(elemento('span', 'widget-icon widget-icon-avisos'));
        icone.appendChild(elemento('i', 'fa ' + (TITULOS_ICONES[titulo] || 'fa-exclamation-triangle'))).setAttribute(
            'aria-hidden', 'true');
        h2.appendChild(document.createTextNode(' ' + titulo));
        // Lines joined by a carriage return alone show one per line, as those joined by a line feed do.
        var p = conteudo.appendChild(elemento('div', 'modal-body')).appendChild(
            elemento('p', 'qx-mensagem-texto', texto.replace(/\r(?!\n)/g, '\n')));
        p.id = id + '-texto';
        var rodape = conteudo.appendChild(elemento('div', 'modal-footer'));
        var fundo = elemento('div', 'modal-backdrop in qx-mensagem-fundo');
        return new Promise(function (resolve) {
            function fechar(resposta) {
                document.removeEventListener('keydown', tecla, true);
                dialogo.remove();
                fundo.remove();
                if (!dialogoAberto()) document.body.classList.remove('modal-open');
                devolverFoco(anterior);
                resolve(resposta);
            }
            function tecla(e) {
                if (e.key === 'Escape') {
                    e.preventDefault();
                    fechar(botoes[botoes.length - 1].resposta);
                }
            }
            botoes.forEach(function (b) {
                var botao = rodape.appendChild(elemento('button', 'btn ' + (b.principal ? 'btn-primary' : 'btn-default'),
                    b.texto));
                botao.type = 'button';
                botao.addEventListener('click', function () { fechar(b.resposta); });
            });
            document.body.appendChild(fundo);
            document.body.appendChild(dialogo);
            document.body.classList.add('modal-open');
            dialogo.classList.add('qx-dialogo-aberto');
            dialogo.style.display = 'block';
            document.addEventListener('keydown', tecla, true);
            rodape.querySelector('.btn-primary').focus();
        });
    }

    // An alert of the system: the text under its title ("Atenção" when the caller gave none).
    qx.mensagem = function (texto, titulo) {
        ++mensagensMostradas;
        fila = fila.then(function () {
            return mostrarDialogo(String(texto), titulo || 'Atenção', [{ texto: 'OK', resposta: true, principal: true }]);
        });
        return fila;
    };

    // A question answered with "Sim" or "Não" (or the caller's own two answers): true for the first.
    qx.confirmar = function (texto, titulo, sim, nao) {
        ++mensagensMostradas;
        var resposta = fila.then(function () {
            return mostrarDialogo(String(texto), titulo || 'Confirmação', [
                { texto: sim || 'Sim', resposta: true, principal: true },
                { texto: nao || 'Não', resposta: false },
            ]);
        });
        fila = resposta.then(function () {});
        return resposta;
    };

    // A question the server asked: the answer goes back as an event of the page, named by the question's id ("sim"
    // or "nao"), with the page's values as a click sends them.
    qx.perguntar = function (id, texto, titulo, sim, nao) {
        return qx.confirmar(texto, titulo, sim, nao).then(function (resposta) {
            return qx.send(id, resposta ? 'sim' : 'nao');
        });
    };

    // Functions that the pages' start-up lines call.
    // Shows the element, or gives it the display it is asked for ('none' hides it).
    window.fieldsetControl = function (id, display) {
        var el = document.getElementById(id);
        if (el) el.style.display = display === undefined ? '' : display;
    };
    // Shows the element named when the flag is true, hides it otherwise.
    window.visibilidadeComponente = function (id, visivel) {
        var el = document.getElementById(id);
        if (el) el.style.display = visivel ? '' : 'none';
    };
    window.controlVisibleFalse = function (id) {
        var el = document.getElementById(id);
        if (el) el.style.display = 'none';
    };
    // Replaces the element's class list (the roster's selected cells).
    window.alterarClasseCss = function (id, css) {
        var el = document.getElementById(id);
        if (el) el.className = css;
    };
    window.setCursor = function (id, cursor) {
        var el = document.getElementById(id);
        if (el) el.style.cursor = cursor;
    };
    window.setEnabled = function (id, enabled) {
        var el = document.getElementById(id);
        if (el) el.disabled = !enabled;
    };
    window.visibilidadeComponente = function (id, visivel) {
        var el = document.getElementById(id);
        if (el) el.style.display = visivel ? '' : 'none';
    };
    // Key-up helpers of typed numbers. A key that is never part of a number (a letter, a blank) is dropped; every
    // digit, comma, dot and minus sign stays where it was typed, so that no number turns into another one unseen. A
    // box whose text is not a number the save keeps (digits, at most two after one decimal comma, a leading minus sign
    // where negatives are allowed, within the limits) is marked invalid; the save refuses it with a message naming
    // the question.
    function marcarNumero(el, sinal, minimo, maximo) {
        var texto = el.value.replace(/[^0-9,.\-]/g, '');
        if (el.value !== texto) el.value = texto;
        var valido = texto === '' || new RegExp('^' + (sinal ? '-?' : '') + '\\d{1,11}(,\\d{1,2})?$').test(texto);
        if (valido && texto !== '' && minimo !== undefined) {
            var valor = parseFloat(texto.replace(',', '.'));
            valido = valor >= minimo && valor <= maximo;
        }
        if (valido) el.removeAttribute('aria-invalid');
        else el.setAttribute('aria-invalid', 'true');
    }
    // The mask of an amount in reais: "350000" and "350000,5" show as "350.000,00" and "350.000,50". A text that is
    // no such amount (letters, dots off the thousands' places, more than two decimals) stays as typed, for the save to
    // refuse it with its message.
    window.mascaraMoeda = function (el) {
        if (!el) return;
        var partes = /^(\d{1,3}(?:\.\d{3})+|\d+)(?:,(\d{0,2}))?$/.exec(el.value.trim());
        if (!partes) return;
        var inteiro = partes[1].replace(/\./g, '').replace(/^0+(?=\d)/, '');
        var texto = inteiro.replace(/\B(?=(\d{3})+(?!\d))/g, '.') + ',' + ((partes[2] || '') + '00').substr(0, 2);
        if (el.value !== texto) el.value = texto;
    };
    window.limitaValor = function (el, minimo, maximo) {
        if (el) marcarNumero(el, minimo < 0, minimo, maximo);
    };
    window.justNumbers = function (el) {
        if (el) marcarNumero(el, true);
    };
})();
