// The form of a workflow task: carregarFormTarefa asks the workflow server for the task's fields with the session's
// token, draws them in the page's taskForm region (texts set as text, never as markup) and, when the form is sent,
// finishes the task on the server, says what was sent and goes back to the list the employee came from. A field the
// form declares required ("obrigatorio") must be filled (a required box ticked) before anything is sent.
(function () {
    'use strict';

    // The server's REST address of a method, as the portal's own client builds it.
    function enderecoMetodo(endereco, classe, metodo, parametros) {
        var base = String(endereco || '');
        if (base.indexOf('QDMWS.dll') < 0) base += base.charAt(base.length - 1) === '/' ? 'QDMWS.dll' : '/QDMWS.dll';
        if (base.charAt(base.length - 1) !== '/') base += '/';
        var url = base + 'datasnap/rest/' + classe + '/%22' + metodo + '%22/';
        parametros.forEach(function (p) {
            url += encodeURIComponent(p) + '/';
        });
        return url;
    }

    // The answer's success and payload, in either shape the server answers.
    function lerResposta(json) {
        var r = json && json.result && json.result[json.result.length - 1];
        if (!r) return { sucesso: false, dados: null };
        if (Array.isArray(r.result) && r.result[0]) {
            var chaves = Object.keys(r.result[0]);
            var flag = r.result[0][chaves[0]];
            return { sucesso: flag === true || flag === 'true', dados: r.result[0][chaves[1]] };
        }
        var primeira = r[Object.keys(r)[0]];
        return { sucesso: primeira === true, dados: r.result };
    }

    function motivo(dados) {
        if (!dados || typeof dados !== 'object') return '';
        return Object.keys(dados)
            .map(function (k) {
                return dados[k];
            })
            .join(' ');
    }

    function avisar(texto, titulo) {
        if (window.qx && window.qx.mensagem) return window.qx.mensagem(texto, titulo);
        window.alert(texto);
        return Promise.resolve();
    }

    function rotuloDe(campo) {
        return String(campo.rotulo || campo.nome || '');
    }

    function criarCampo(campo, indice) {
        var grupo = document.createElement('div');
        grupo.className = campo.tipo === 'marca' ? 'checkbox' : 'form-group';
        var id = 'qdmCampo' + indice;
        var rotulo = document.createElement('label');
        if (campo.obrigatorio === true) rotulo.className = 'obrigatorio';
        var entrada;
        if (campo.tipo === 'area') {
            entrada = document.createElement('textarea');
            entrada.className = 'form-control';
        } else {
            entrada = document.createElement('input');
            entrada.type = campo.tipo === 'marca' ? 'checkbox' : 'text';
            if (campo.tipo !== 'marca') entrada.className = 'form-control';
        }
        entrada.id = id;
        entrada.name = String(campo.nome || id);
        if (campo.obrigatorio === true) entrada.setAttribute('aria-required', 'true');
        rotulo.htmlFor = id;
        if (campo.tipo === 'marca') {
            rotulo.appendChild(entrada);
            rotulo.appendChild(document.createTextNode(' ' + rotuloDe(campo)));
            grupo.appendChild(rotulo);
        } else {
            rotulo.textContent = rotuloDe(campo);
            grupo.appendChild(rotulo);
            grupo.appendChild(entrada);
        }
        return grupo;
    }

    function preenchido(entrada) {
        return entrada.type === 'checkbox' ? entrada.checked : entrada.value.trim() !== '';
    }

    // "Parecer: De acordo.; Aprovado: Sim": each field as sent, a long text cut by characters.
    function resumo(campos) {
        return campos
            .map(function (campo, i) {
                var entrada = document.getElementById('qdmCampo' + i);
                if (!entrada) return '';
                var texto = entrada.type === 'checkbox' ? (entrada.checked ? 'Sim' : 'Não') : entrada.value.trim();
                var letras = Array.from(texto);
                if (letras.length > 60) texto = letras.slice(0, 59).join('') + '…';
                return rotuloDe(campo) + ': ' + (texto || '(em branco)');
            })
            .filter(function (linha) {
                return linha;
            })
            .join('; ');
    }

    window.carregarFormTarefa = function (idUsuario, token, idTarefa, endereco, retorno) {
        var alvo = document.getElementById('TASKFORM') || document.getElementById('taskForm');
        if (!alvo) return;
        var carregando = document.createElement('p');
        carregando.textContent = 'Carregando o formulário...';
        alvo.replaceChildren(carregando);
        fetch(enderecoMetodo(endereco, 'TsrvApiTarefas', 'carregarFormulario', [token, idTarefa]), {
            method: 'GET',
            headers: { Accept: 'application/json' },
        })
            .then(function (r) {
                return r.json();
            })
            .then(function (json) {
                var resposta = lerResposta(json);
                if (!resposta.sucesso) {
                    carregando.textContent = 'Não foi possível carregar o formulário da tarefa: ' + motivo(resposta.dados);
                    return;
                }
                var dados = resposta.dados || {};
                var form = document.createElement('form');
                form.id = 'qdmFormTarefa';
                var titulo = document.createElement('h3');
                titulo.className = 'h4';
                titulo.textContent = '#' + idTarefa + ' - ' + String(dados.titulo || '');
                form.appendChild(titulo);
                (dados.campos || []).forEach(function (campo, i) {
                    form.appendChild(criarCampo(campo, i));
                });
                var acoes = document.createElement('div');
                acoes.className = 'qdm-form-acoes';
                var enviar = document.createElement('button');
                enviar.type = 'submit';
                enviar.className = 'btn btn-primary';
                enviar.textContent = 'Enviar';
                var voltar = document.createElement('a');
                voltar.className = 'btn btn-default';
                voltar.href = retorno;
                voltar.textContent = 'Voltar';
                acoes.appendChild(enviar);
                acoes.appendChild(document.createTextNode(' '));
                acoes.appendChild(voltar);
                form.appendChild(acoes);
                var campos = dados.campos || [];
                form.addEventListener('submit', function (ev) {
                    ev.preventDefault();
                    var faltando = campos.filter(function (campo, i) {
                        return campo.obrigatorio === true && !preenchido(document.getElementById('qdmCampo' + i));
                    });
                    if (faltando.length) {
                        var nomes = faltando.map(function (campo) {
                            return '"' + rotuloDe(campo) + '"';
                        });
                        var primeiro = document.getElementById('qdmCampo' + campos.indexOf(faltando[0]));
                        avisar((nomes.length === 1 ? 'Preencha o campo obrigatório ' : 'Preencha os campos obrigatórios ') +
                            nomes.join(', ') + ' antes de enviar a tarefa.', 'Atenção').then(function () {
                            primeiro.focus();
                        });
                        return;
                    }
                    enviar.disabled = true;
                    var valores = {};
                    Array.prototype.forEach.call(form.elements, function (el) {
                        if (!el.name) return;
                        valores[el.name] = el.type === 'checkbox' ? (el.checked ? 'S' : 'N') : el.value;
                    });
                    fetch(enderecoMetodo(endereco, 'TsrvApiTarefas', 'finalizarTarefa', [token, idTarefa]), {
                        method: 'POST',
                        headers: { 'Content-Type': 'text/plain;charset=UTF-8' },
                        body: JSON.stringify(valores),
                    })
                        .then(function (r) {
                            return r.json();
                        })
                        .then(function (json) {
                            var r = lerResposta(json);
                            if (r.sucesso) {
                                avisar('Tarefa #' + idTarefa + ' enviada. ' + resumo(campos) + '.', 'Informação')
                                    .then(function () {
                                        window.location.href = retorno;
                                    });
                                return;
                            }
                            enviar.disabled = false;
                            avisar('Não foi possível enviar o formulário: ' + motivo(r.dados), 'Atenção');
                        })
                        .catch(function () {
                            enviar.disabled = false;
                            avisar('Não foi possível conectar ao KV9 Workflow.', 'Erro');
                        });
                });
                alvo.replaceChildren(form);
            })
            .catch(function () {
                carregando.textContent = 'Não foi possível conectar ao KV9 Workflow.';
            });
    };
})();
