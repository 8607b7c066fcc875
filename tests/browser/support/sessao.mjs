// A browser on the test server of a file or block (servidorDoArquivo, empresaDemoDoBloco): a new context whose script
// errors and alerts are kept, logged in with a printed login of the demo company as a user types it, and the PDFs the
// portal prints, as its viewer loads them or as the print page of the test build names them; the end of a dialog's
// fade-in, an event's answer held back, and axe-core's findings on a page.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { entrarColaborador } from './servidor.mjs';
import { aguardarMensagens, mensagensDoContexto } from './vigia.mjs';

// A new context of the environment's browser on a new page. The portal's messages are answered (unless
// `qxResponderMensagens` is false: the test answers them) and their texts kept in `alertas`; `fechar` fails on any script error of the pages and, with `semAlertas`, on any message (a print that
// alerts failed, say), besides what the watch of every context refuses (support/vigia.mjs).
export async function novaNavegacao(ambiente, { semAlertas = false, qxResponderMensagens = true } = {}) {
    const context = await ambiente.navegador.browser.newContext({ qxResponderMensagens });
    const page = await context.newPage();
    const erros = [];
    const alertas = mensagensDoContexto(context).textos;
    page.on('pageerror', (e) => erros.push(e.message));
    return {
        page,
        context,
        erros,
        alertas,
        async fechar() {
            assert.deepEqual(erros, []);
            if (semAlertas) assert.deepEqual(alertas, []);
            await context.close();
        },
    };
}

// Runs the action that sends an event of the page (a click, a choice in a list) and waits until its answer is in
// place: the page's script shows its busy state from the event's start until the new page and its start-up lines,
// with their messages, have run. The messages were answered and kept by then.
export async function aguardarResposta(page, acao) {
    const resposta = page.waitForResponse((r) => r.request().method() === 'POST');
    await acao();
    await resposta;
    await page.waitForFunction(() => !document.documentElement.classList.contains('qx-ocupado'));
    await aguardarMensagens(page);
}

// Holds back the answer to the page's first event of the control (asynchronous events pass) until `soltar` is called;
// `chegou` resolves once the server has answered it. `enviados` lists the controls of the page's events posted from
// now on, in order; `desfazer` lets every request through again.
export async function segurarResposta(page, controle) {
    const enviados = [];
    let chegou, soltar, segurou = false;
    const respondido = new Promise((r) => (chegou = r));
    const solto = new Promise((r) => (soltar = r));
    const rota = async (route) => {
        const corpo = route.request().postDataBuffer()?.toString() ?? '';
        const enviado = /name="qx_control"\r\n\r\n([^\r]*)/.exec(corpo);
        if (!enviado || corpo.includes('name="qx_async"')) return route.continue();
        enviados.push(enviado[1]);
        if (enviado[1] !== controle || segurou) return route.continue();
        segurou = true;
        const resposta = await route.fetch();
        chegou();
        await solto;
        await route.fulfill({ response: resposta });
    };
    await page.route('**/*', rota);
    return { enviados, chegou: respondido, soltar, desfazer: () => page.unroute('**/*', rota) };
}

// Holds back each answer to a key event of the input `id` until the input no longer holds the text that event posted
// (the user typed on) or `soltar` has been called: every answer then comes after the next key, as from a server that
// answers slower than the user types. `respostas` lists, in order, the texts posted and the answers' bodies.
export async function respostasDepoisDaTecla(page, id) {
    const respostas = [];
    const rota = async (route) => {
        const corpo = route.request().postDataBuffer()?.toString() ?? '';
        const valor = (nome) => new RegExp(`name="${nome}"\\r\\n\\r\\n([^\\r]*)`).exec(corpo)?.[1];
        if (valor('qx_async') !== '1' || valor('qx_control') !== id || valor('qx_event') !== 'keypress')
            return route.continue();
        const enviado = valor(id) ?? '';
        const resposta = await route.fetch();
        respostas.push({ enviado, corpo: await resposta.text() });
        await page.waitForFunction(([campo, texto]) => window.qxSoltarTeclas ||
            document.getElementById(campo)?.value !== texto, [id, enviado]).catch(() => {});
        await route.fulfill({ response: resposta }).catch(() => {});
    };
    await page.route('**/*', rota);
    return {
        respostas,
        soltar: () => page.evaluate(() => { window.qxSoltarTeclas = true; }),
        async prender() {
            await page.evaluate(() => { delete window.qxSoltarTeclas; });
        },
        desfazer: () => page.unroute('**/*', rota),
    };
}

// novaNavegacao with the printed login of the profile logged in through the employee login page.
export async function entrarComPerfil(ambiente, perfil, opcoes = {}) {
    const navegacao = await novaNavegacao(ambiente, opcoes);
    await entrarColaborador(navegacao.page, ambiente.servidor.url, ambiente.login(perfil));
    return navegacao;
}

// novaNavegacao with the demo's printed candidate logged in through the candidates' entry page, on his home.
export async function entrarComoCandidato(ambiente, opcoes = {}) {
    const navegacao = await novaNavegacao(ambiente, opcoes);
    const { page } = navegacao;
    const { login, senha } = ambiente.login('Candidato');
    await page.goto(ambiente.servidor.url + '/');
    await page.getByText('Portal do Candidato').click();
    await page.getByPlaceholder('Digite o CPF').fill(login);
    await page.getByPlaceholder('Digite sua senha').fill(senha);
    await aguardarResposta(page, () => page.locator('#LNKLOGIN').click());
    await page.getByRole('heading', { name: 'Processos seletivos abertos' }).waitFor();
    return navegacao;
}

// entrarComoCandidato, then on the step of his résumé of that title, opened from the wizard's menu.
export async function abrirPassoDoCurriculo(ambiente, passo) {
    const navegacao = await entrarComoCandidato(ambiente);
    const { page } = navegacao;
    const titulo = (nome) => page.getByRole('heading', { name: nome, exact: true });
    await page.goto(ambiente.servidor.url + '/cand/curriculo/');
    await titulo('Dados pessoais').waitFor();
    await aguardarResposta(page, () => page.locator('#menu a[id^="LNKMENU"]', { hasText: passo }).click());
    await titulo(passo).waitFor();
    return navegacao;
}

// novaNavegacao with the demo's manager of two teams logged in through the employee login page and on his home, which
// he reaches as a manager does: the employee page's "Gestor" entry.
export async function entrarComoGestor(ambiente, opcoes = {}) {
    const navegacao = await entrarComPerfil(ambiente, 'Gestor (2 equipes)', opcoes);
    await navegacao.page.locator('#LNKGESTOR').click();
    await navegacao.page.locator('#LBLCOUNTEQUIPE').waitFor();
    return navegacao;
}

// Runs the action that prints and answers the bytes of the PDF the portal's viewer then loads in its frame, taken on
// its way to the frame: the one-time address answers once, so the test cannot fetch it again.
export async function pdfDoVisualizador(page, acao) {
    let recebido = null;
    let chegou;
    // Waited for as such: on a loaded machine the PDF may take many seconds, and only the test's own bound ends it.
    const pdf = new Promise((resolve) => { chegou = resolve; });
    const rota = async (route) => {
        const resposta = await route.fetch();
        const corpo = await resposta.body();
        if (corpo.subarray(0, 5).toString() === '%PDF-') {
            recebido = corpo;
            chegou();
        }
        await route.fulfill({ response: resposta, body: corpo });
    };
    await page.route('**/qx/cache/**', rota);
    try {
        await acao();
        await page.locator('iframe.pdfFrame').waitFor({ state: 'attached' });
        await pdf;
    } finally {
        await page.unroute('**/qx/cache/**', rota);
    }
    assert.ok(recebido, 'o visualizador não carregou o PDF');
    return recebido;
}

// The text of the PDF, laid out as printed.
export function textoPdf(bytes) {
    const pasta = mkdtempSync(join(tmpdir(), 'qx-pdf-'));
    try {
        writeFileSync(join(pasta, 'documento.pdf'), bytes);
        return execFileSync('pdftotext', ['-layout', '-enc', 'UTF-8', join(pasta, 'documento.pdf'), '-'], {
            encoding: 'utf8',
        });
    } finally {
        rmSync(pasta, { recursive: true, force: true });
    }
}

// On the print page of the test build without the database (TPaginaTesteImpressao): prints its fixture payslip and
// answers the one-time address of the PDF that the stand-in viewer then names.
export async function imprimirPaginaTeste(page, url) {
    await page.goto(url + '/');
    await page.click('#LNKIMPRIMIR');
    await page.waitForFunction(() => document.getElementById('LBLURL')?.innerText.startsWith('/qx/cache/'));
    return page.locator('#LBLURL').innerText();
}

// The page's dialogs fade in, and Bootstrap says when the fade has ended (the page's script then keeps the focus where
// the user put it, or moves it into the dialog). Called before the action that shows the dialog; the function it
// answers waits for the end of that dialog's fade.
export async function dialogoMostrado(page) {
    await page.evaluate(() => {
        window.qxTesteDialogoMostrado = false;
        window.jQuery(document).one('shown.bs.modal', () => { window.qxTesteDialogoMostrado = true; });
    });
    return () => page.waitForFunction(() => window.qxTesteDialogoMostrado);
}

// The serious and critical axe-core violations of the page as it stands, one line each: rule, impact and where (with
// QX_AXE_DETALHE set, also each element's markup and what the rule measured, such as the colours of a contrast).
export async function violacoes(page) {
    await page.addScriptTag({ path: createRequire(import.meta.url).resolve('axe-core/axe.min.js') });
    return page.evaluate(async (detalhe) => {
        const r = await window.axe.run(document, { resultTypes: ['violations'] });
        const onde = (n) => n.target.join(' ') + (detalhe ? ` ${JSON.stringify(n.any.map((a) => a.data))} ${n.html}` : '');
        return r.violations
            .filter((v) => v.impact === 'serious' || v.impact === 'critical')
            .map((v) => `${v.id} (${v.impact}): ${v.nodes.map(onde).join(', ')}`);
    }, Boolean(process.env.QX_AXE_DETALHE));
}

// Dates typed one field after another, as a user clicks into each and types through its mask (the calendar the click
// opens closes as he types).
export async function digitarDatas(page, valores) {
    for (const [id, data] of Object.entries(valores)) {
        const campo = page.locator('#' + id);
        await campo.click();
        await campo.fill('');
        await campo.pressSequentially(data);
        assert.equal(await campo.inputValue(), data, id);
    }
}
