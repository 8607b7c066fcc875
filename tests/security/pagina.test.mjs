// What an attacker on the network tried against the page framework, replayed over plain HTTP against the test build's
// attack page: each test fails if the attempt works again.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { iniciarServidor, pedirHttp } from '../browser/support/servidor.mjs';
import { rodarEmOrdemSorteada, test } from './support/ordem.mjs';

let servidor;

before(async () => {
    servidor = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: 'TPaginaTesteAtaque' });
});

after(async () => {
    if (process.env.QX_LOG) console.log(servidor?.log());
    await servidor?.parar();
});

function cookieDe(resposta) {
    for (const linha of resposta.headers.getSetCookie()) {
        const m = /^QXSID=([^;]*)/.exec(linha);
        if (m) return m[1];
    }
    return null;
}

const tokenDe = (html) => /name="qx_csrf" value="([0-9a-f]+)"/.exec(html)?.[1] ?? null;
const textoDe = (html, id) => new RegExp(`<span id="${id}"[^>]*>([^<]*)</span>`).exec(html)?.[1] ?? null;

async function pedir(caminho, { metodo = 'GET', cookie = null, corpo = undefined } = {}) {
    const resposta = await pedirHttp(servidor.url + caminho, {
        method: metodo,
        headers: cookie ? { cookie: 'QXSID=' + cookie } : {},
        body: corpo,
    });
    return { resposta, html: await resposta.text() };
}

// A browser's first visit: its session and the form token of the page it got.
async function abrir() {
    const { resposta, html } = await pedir('/');
    assert.equal(resposta.status, 200);
    return { cookie: cookieDe(resposta), token: tokenDe(html) };
}

function formulario(token, controle, campos = {}) {
    const corpo = new FormData();
    if (token) corpo.append('qx_csrf', token);
    corpo.append('qx_control', controle);
    corpo.append('qx_event', 'click');
    for (const [nome, valor] of Object.entries(campos)) corpo.append(nome, valor);
    return corpo;
}

test('dados com o marcador das linhas de início não capturam o script da página', async () => {
    const { html } = await pedir('/');
    const observacao = textoDe(html, 'LBLOBSERVACAO');
    assert.equal(observacao, 'Observação gravada: /*fix-end-page*/ fim }');
    // The ready line stays in the template's own script block.
    assert.match(html, /\/\*fix-end-page\*\/\$\(document\)\.ready\(function \(\) \{\s*window\.modeloAviso = /);
    assert.equal(html.split('window.modeloAviso').length, 2);
});

test('um controle oculto não recebe evento, nem um upload desabilitado recebe arquivo', async () => {
    const { cookie, token } = await abrir();
    const oculto = await pedir('/', { metodo: 'POST', cookie, corpo: formulario(token, 'LNKOCULTO') });
    assert.equal(oculto.resposta.status, 200);
    assert.equal(textoDe(oculto.html, 'LBLTEXTO'), 'Nada ainda');

    const corpo = formulario(token, 'LNKENVIAR');
    corpo.append('ARQUIVOBLOQUEADO', new Blob(['conteúdo']), 'a.txt');
    const envio = await pedir('/', { metodo: 'POST', cookie, corpo });
    assert.equal(textoDe(envio.html, 'LBLTEXTO'), 'Nenhum arquivo');
});

test('endereços javascript: e data: não são escritos em links e imagens', async () => {
    const { html } = await pedir('/');
    assert.doesNotMatch(html, /href="\s*javascript:alert/i);
    assert.doesNotMatch(html, /src="\s*data:/i);
    assert.match(html, /<a id="LNKSITE">Site<\/a>/);
});

test('um tratador de conteúdo não age num POST sem o código do formulário', async () => {
    const { cookie, token } = await abrir();
    for (const corpo of [new URLSearchParams({ x: '1' }), new URLSearchParams({ qx_csrf: '0'.repeat(32) })]) {
        const { resposta } = await pedir('/teste/acao', { metodo: 'POST', cookie, corpo });
        assert.equal(resposta.status, 403);
    }
    assert.equal(textoDe((await pedir('/', { cookie })).html, 'LBLTEXTO'), 'Nada ainda');
    // With the token the same POST is taken.
    await pedir('/teste/acao', { metodo: 'POST', cookie, corpo: new URLSearchParams({ qx_csrf: token }) });
    assert.equal(textoDe((await pedir('/', { cookie })).html, 'LBLTEXTO'), 'Ação executada');
});

test('HEAD e endereços desconhecidos não abrem sessão', async () => {
    for (const [metodo, caminho] of [['HEAD', '/'], ['GET', '/nao-existe'], ['GET', '/teste/outro']]) {
        const { resposta } = await pedir(caminho, { metodo });
        assert.ok(!cookieDe(resposta), `${metodo} ${caminho} abriu uma sessão`);
    }
});

test('um pedido com o id de antes do login não é atendido como a sessão logada', async () => {
    const { cookie, token } = await abrir();
    const login = pedir('/', { metodo: 'POST', cookie, corpo: formulario(token, 'LNKENTRAR') });
    // Arrives while the login holds the session and waits for it.
    await new Promise((r) => setTimeout(r, 300));
    const atrasado = await pedir('/', { cookie });
    const logado = await login;
    const novoId = cookieDe(logado.resposta);
    assert.ok(novoId && novoId !== cookie);
    assert.equal(textoDe(logado.html, 'LBLTEXTO'), 'Logado');
    assert.notEqual(cookieDe(atrasado.resposta), novoId);
    assert.notEqual(tokenDe(atrasado.html), tokenDe(logado.html));
    assert.notEqual(textoDe(atrasado.html, 'LBLTEXTO'), 'Logado');
});

rodarEmOrdemSorteada();
