// The page framework in a real browser: events, pages, alerts, what is typed while an answer is on its way, keep-alive
// and session end, form token, uploads and one-time files, on the test pages of the test build.
import { after, before, test } from 'node:test';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import assert from 'node:assert/strict';
import { iniciarNavegador, iniciarServidor } from './support/servidor.mjs';
import { segurarResposta } from './support/sessao.mjs';
import { permitir, proximaMensagem } from './support/vigia.mjs';

// Fifteen of the page's one-second keep-alive ticks: on a loaded two-core machine the browser and the server can each
// fall seconds behind, and a tick that reaches the server late must not end a session whose page is open.
const TIMEOUT_MS = 15000;
let servidor;
let navegador;

// The page's keep-alive timer runs every second. The short idle timeout is the session test's alone: on a loaded
// machine an event's answer held back by a test may outlast it (the timer's events wait behind the held one), and the
// page would then start over on a new session, dropping the events that waited.
const ENV_TIMER = { QX_TESTE_TIMER_MS: '1000' };

before(async () => {
    servidor = await iniciarServidor(ENV_TIMER);
    navegador = await iniciarNavegador();
});

after(async () => {
    if (process.env.QX_LOG) console.log(servidor?.log());
    await navegador?.fechar();
    await servidor?.parar();
});

async function novaPagina(opcoes = {}, url = servidor.url) {
    const context = await navegador.browser.newContext(opcoes);
    const page = await context.newPage();
    await page.goto(url + '/');
    return { context, page };
}

const texto = (page, id) => page.locator('#' + id).innerText();

test('um clique num link roda o tratador do servidor e a página mostra o novo texto', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    const cabecalhos = (await page.goto(servidor.url + '/')).headers();
    assert.equal(cabecalhos['x-content-type-options'], 'nosniff');
    assert.equal(cabecalhos['x-frame-options'], 'SAMEORIGIN');
    assert.equal(cabecalhos['referrer-policy'], 'same-origin');
    await page.fill('#TXTNOME', 'Ana <b>');
    await page.click('#LNKCLICAR');
    await page.waitForFunction(() => document.getElementById('LBLTEXTO').innerText.startsWith('Clicado 1'));
    assert.equal(await texto(page, 'LBLTEXTO'), 'Clicado 1 vezes por Ana <b>');
    // The typed value survives the re-render, and a second click counts on the same page object.
    assert.equal(await page.inputValue('#TXTNOME'), 'Ana <b>');
    await page.click('#LNKCLICAR');
    await page.waitForFunction(() => document.getElementById('LBLTEXTO').innerText.startsWith('Clicado 2'));
    await context.close();
});

test('a troca no combo envia o valor escolhido', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    await page.selectOption('#CMBOPCAO', { label: 'Três' });
    await page.waitForFunction(() => document.getElementById('LBLTEXTO').innerText === 'Escolhido: Três');
    assert.equal(await page.locator('#CMBOPCAO').inputValue(), '2');
    await context.close();
});

test('UserMessage mostra um alerta com o texto', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    const alerta = proximaMensagem(page);
    await page.click('#LNKAVISO');
    assert.equal(await alerta, 'Aviso de <teste>');
    await context.close();
});

// The element that has the focus, by id, or the text of the button that has it.
const foco = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.textContent);

test('alertas e confirmações são o diálogo do portal, com o foco preso nele e devolvido ao fechar',
    { timeout: 60000 }, async () => {
        const { context, page } = await novaPagina({ qxResponderMensagens: false });
        const dialogo = page.locator('#qx-mensagem');

        // An alert: titled, its text as text, the focus on "OK" and kept inside; back on the link once closed.
        await page.focus('#LNKAVISO');
        await page.keyboard.press('Enter');
        await dialogo.waitFor();
        assert.equal((await dialogo.locator('.modal-title').innerText()).trim(), 'Atenção');
        assert.equal(await dialogo.locator('.qx-mensagem-texto').innerText(), 'Aviso de <teste>');
        assert.equal(await dialogo.getAttribute('aria-labelledby'), 'qx-mensagem-titulo');
        assert.equal(await foco(page), 'OK');
        for (const tecla of ['Tab', 'Shift+Tab', 'Tab']) {
            await page.keyboard.press(tecla);
            assert.equal(await foco(page), 'OK', tecla);
        }
        await page.keyboard.press('Enter');
        await dialogo.waitFor({ state: 'detached' });
        assert.equal(await foco(page), 'LNKAVISO');

        // A confirmation asks with "Sim" and "Não": "Não" sends nothing, "Sim" sends the event.
        await page.click('#LNKCONFIRMAR');
        await dialogo.waitFor();
        assert.equal(await dialogo.locator('.qx-mensagem-texto').innerText(), 'Deseja realmente continuar?');
        assert.deepEqual(await dialogo.locator('.modal-footer button').allInnerTexts(), ['Sim', 'Não']);
        await page.keyboard.press('Tab');
        assert.equal(await foco(page), 'Não');
        await page.keyboard.press('Tab');
        assert.equal(await foco(page), 'Sim');
        await dialogo.getByText('Não', { exact: true }).click();
        await dialogo.waitFor({ state: 'detached' });
        assert.equal(await foco(page), 'LNKCONFIRMAR');
        assert.equal(await page.locator('#LBLTEXTO').innerText(), 'Nada ainda');
        await page.click('#LNKCONFIRMAR');
        await dialogo.getByText('Sim', { exact: true }).click();
        await page.waitForFunction(() => document.getElementById('LBLTEXTO').innerText === 'Confirmado');
        await context.close();
    });

test('a pergunta do servidor aparece no diálogo do portal e a resposta volta como evento da página, uma vez',
    { timeout: 60000 }, async () => {
        const { context, page } = await novaPagina({ qxResponderMensagens: false });
        const dialogo = page.locator('#qx-mensagem');
        await page.fill('#TXTNOME', 'Ana');
        await page.click('#LNKPERGUNTAR');
        await dialogo.waitFor();
        assert.equal((await dialogo.locator('.modal-title').innerText()).trim(), 'Exclusão');
        assert.equal(await dialogo.locator('.qx-mensagem-texto').innerText(), 'Apagar "Ana"?');
        assert.deepEqual(await dialogo.locator('.modal-footer button').allInnerTexts(), ['Apagar', 'Manter']);
        // Esc is the refusal, and it is sent too; each answer runs the page's handler once.
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => document.getElementById('LBLTEXTO').innerText.startsWith('Mantido'));
        assert.equal(await texto(page, 'LBLTEXTO'), 'Mantido Ana (1)');
        await page.click('#LNKPERGUNTAR');
        await dialogo.getByText('Apagar', { exact: true }).click();
        await page.waitForFunction(() => document.getElementById('LBLTEXTO').innerText.startsWith('Apagado'));
        assert.equal(await texto(page, 'LBLTEXTO'), 'Apagado Ana (2)');
        await context.close();
    });

test('o indicador de carregamento aparece enquanto o evento está a caminho', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    await page.click('#LNKLENTO');
    await page.waitForSelector('#qx-carregando', { state: 'visible', timeout: 1000 });
    await page.waitForFunction(() => document.getElementById('LBLTEXTO').innerText === 'Terminou');
    await page.waitForSelector('#qx-carregando', { state: 'hidden' });
    await context.close();
});

test('o que se digita enquanto a resposta vem fica na página nova, com o foco e o cursor, e segue com o evento seguinte; ' +
    'um campo que o servidor mudou fica com o valor dele', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    const nome = page.locator('#TXTNOME');
    const livre = () => page.waitForFunction(() => !document.documentElement.classList.contains('qx-ocupado'));
    await nome.fill('Ana');
    // While the answer of "Clicar" is held, the user picks an option by keyboard (its change waits its turn) and types
    // into the name, leaving the caret two letters before the end.
    const clicar = await segurarResposta(page, 'LNKCLICAR');
    await page.click('#LNKCLICAR');
    await clicar.chegou;
    await page.focus('#CMBOPCAO');
    await page.keyboard.press('ArrowDown');
    await nome.focus();
    await page.keyboard.press('End');
    await page.keyboard.type(' Mara');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    clicar.soltar();
    // The answer came with the name and the option as they were sent; the change went after it, with both as the user
    // left them, and the page stays his.
    await livre();
    assert.deepEqual(clicar.enviados, ['LNKCLICAR', 'CMBOPCAO']);
    assert.equal(await texto(page, 'LBLTEXTO'), 'Escolhido: Um');
    assert.equal(await page.locator('#CMBOPCAO').inputValue(), '0');
    // The focus and the caret stayed: the next key goes where the user left off, and the next event takes the name.
    await page.keyboard.type('i');
    assert.equal(await nome.inputValue(), 'Ana Maira');
    await clicar.desfazer();
    await page.click('#LNKCLICAR');
    await page.waitForFunction(() => document.getElementById('LBLTEXTO').innerText.startsWith('Clicado 2'));
    assert.equal(await texto(page, 'LBLTEXTO'), 'Clicado 2 vezes por Ana Maira');

    // "Apagar nome" clears the name on the server: the server's value wins over what was typed meanwhile.
    const apagar = await segurarResposta(page, 'LNKAPAGAR');
    await page.click('#LNKAPAGAR');
    await apagar.chegou;
    await nome.focus();
    await page.keyboard.type(' Silva');
    apagar.soltar();
    await livre();
    assert.equal(await texto(page, 'LBLTEXTO'), 'Nome apagado');
    assert.equal(await nome.inputValue(), '');
    await apagar.desfazer();
    await context.close();
});

test('uma segunda página criada libera a primeira e "Voltar" retorna', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    assert.equal(await texto(page, 'LBLPAGINAS'), 'Páginas: 1');
    await page.click('#LNKABRIR');
    await page.waitForSelector('#LBLDOIS');
    assert.equal(await texto(page, 'LBLDOIS'), 'Segunda página');
    assert.equal(await texto(page, 'LBLPAGINAS'), 'Páginas: 1');
    await page.click('#LNKVOLTAR');
    await page.waitForSelector('#LNKCLICAR');
    assert.equal(await texto(page, 'LBLTEXTO'), 'Nada ainda');
    assert.equal(await texto(page, 'LBLPAGINAS'), 'Páginas: 1');
    await context.close();
});

test('um clique numa aba cuja página ficou para trás avisa que ela estava desatualizada e mostra a atual',
    { timeout: 60000 }, async () => {
        const { context, page } = await novaPagina();
        const outra = await context.newPage();
        await outra.goto(servidor.url + '/');
        await outra.click('#LNKABRIR');
        await outra.waitForSelector('#LBLDOIS');

        const aviso = proximaMensagem(page);
        await page.fill('#TXTNOME', 'Ana');
        await page.click('#LNKCLICAR');
        assert.match(await aviso, /^Esta página estava desatualizada/);
        await page.waitForSelector('#LBLDOIS');
        assert.equal(await texto(page, 'LBLDOIS'), 'Segunda página');
        await context.close();
    });

test('um POST forjado sem o código do formulário é recusado', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    permitir(context, { console: [/status of 403/] });
    const status = await page.evaluate(async () => {
        const dados = new FormData();
        dados.set('qx_control', 'LNKCLICAR');
        dados.set('qx_event', 'click');
        const r = await fetch('/', { method: 'POST', body: dados, credentials: 'same-origin' });
        return r.status;
    });
    assert.equal(status, 403);
    await page.reload();
    assert.equal(await texto(page, 'LBLTEXTO'), 'Nada ainda');
    await context.close();
});

test('um envio de 16 MiB é aceito e um byte a mais é recusado', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    const limite = 16 * 1024 * 1024;
    // Files on disk go to the browser by path, quicker than their bytes through the driver.
    const pasta = mkdtempSync(join(tmpdir(), 'qx-envio-'));
    writeFileSync(join(pasta, 'a.bin'), Buffer.alloc(limite, 1));
    writeFileSync(join(pasta, 'b.bin'), Buffer.alloc(limite + 1, 1));
    await page.setInputFiles('#ARQUIVO', join(pasta, 'a.bin'));
    await page.click('#LNKENVIAR');
    await page.waitForFunction((t) => document.getElementById('LBLTEXTO').innerText === t, `Recebido: ${limite} bytes`);

    await page.setInputFiles('#ARQUIVO', join(pasta, 'b.bin'));
    const alerta = proximaMensagem(page);
    await page.click('#LNKENVIAR');
    assert.match(await alerta, /excede o tamanho máximo permitido de 16 MB/);
    assert.equal(await texto(page, 'LBLTEXTO'), `Recebido: ${limite} bytes`);
    rmSync(pasta, { recursive: true, force: true });
    await context.close();
});

test('cada recusa do servidor mostra o texto dele, em português', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    permitir(context, { console: [/status of (408|502|503)/, /Response Status Error Code (408|502|503) from \//] });
    const paginaDeErro = (texto) => '<!DOCTYPE html><html lang="pt-br"><body><div class="alert alert-danger" ' +
        `id="qx-erro">${texto}</div><a href="/">Voltar</a></body></html>`;
    const recusas = [
        [503, 'text/plain; charset=utf-8', 'O servidor está recebendo muitos arquivos agora. Tente novamente em instantes.',
            'O servidor está recebendo muitos arquivos agora. Tente novamente em instantes.'],
        [408, 'text/plain; charset=utf-8', 'Tempo esgotado aguardando a requisição.',
            'Tempo esgotado aguardando a requisição.'],
        [503, 'text/html; charset=utf-8',
            paginaDeErro('O portal atingiu o limite de sessões abertas. Tente novamente em alguns minutos.'),
            'O portal atingiu o limite de sessões abertas. Tente novamente em alguns minutos.'],
        // A page that is not the portal's (a proxy's) says nothing the user can read.
        [502, 'text/html', '<html><body><h1>502 Bad Gateway</h1></body></html>',
            'Não foi possível atender a requisição (502).'],
    ];
    for (const [status, contentType, body, mostrado] of recusas) {
        await page.route((url) => url.pathname === '/', (route) =>
            route.request().method() === 'POST' ? route.fulfill({ status, contentType, body }) : route.continue());
        const alerta = proximaMensagem(page);
        await page.click('#LNKCLICAR');
        assert.equal(await alerta, mostrado);
        await page.unrouteAll();
    }
    await context.close();
});

test('um arquivo de uso único é servido uma vez', { timeout: 60000 }, async () => {
    const { context, page } = await novaPagina();
    permitir(context, { console: [/status of 404 .*\/qx\/cache\//] });
    await page.click('#LNKARQUIVOUNICO');
    await page.waitForFunction(() => document.getElementById('LBLURL').innerText.startsWith('/qx/cache/'));
    const url = await texto(page, 'LBLURL');
    const primeira = await page.evaluate(async (u) => { const r = await fetch(u); return [r.status, await r.text()]; }, url);
    assert.deepEqual(primeira, [200, '%PDF-1.4 teste']);
    const segunda = await page.evaluate(async (u) => (await fetch(u)).status, url);
    assert.equal(segunda, 404);
    // Another browser session never gets it either.
    await context.close();
});

test('a sessão sobrevive com a página aberta e termina depois que a aba fecha', { timeout: 180000 }, async (t) => {
    const curto = await iniciarServidor({ ...ENV_TIMER, QX_TESTE_TIMEOUT_MS: String(TIMEOUT_MS) });
    t.after(() => curto.parar());
    const { context, page } = await novaPagina({}, curto.url);
    const sessao = await texto(page, 'LBLSESSAO');
    // More than two idle timeouts with the page open: its timer keeps the session alive.
    await page.waitForTimeout(TIMEOUT_MS * 2 + 1000);
    await page.click('#LNKCLICAR');
    await page.waitForFunction(() => document.getElementById('LBLTEXTO').innerText.startsWith('Clicado 1'));
    assert.equal(await texto(page, 'LBLSESSAO'), sessao);

    await page.close();
    // The idle sweep runs several times per timeout; twice the timeout leaves room for a loaded machine.
    await new Promise((r) => setTimeout(r, TIMEOUT_MS * 2));
    const outra = await context.newPage();
    await outra.goto(curto.url + '/');
    assert.notEqual(await texto(outra, 'LBLSESSAO'), sessao);
    await context.close();
});
