// The printing service in a real browser: a page prints a template and opens the PDF viewer, which serves the PDF
// once through the session's one-time address; "Voltar" leads back to the printing page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servidorDoArquivo } from './support/servidor.mjs';

const ambiente = servidorDoArquivo('TPaginaTesteImpressao');

test('imprimir abre o visualizador, que serve o PDF uma única vez', { timeout: 60000 }, async () => {
    const context = await ambiente.navegador.browser.newContext();
    const page = await context.newPage();
    await page.goto(ambiente.servidor.url + '/');
    await page.click('#LNKIMPRIMIR');
    await page.waitForFunction(() => document.getElementById('LBLTITULO')?.innerText === 'Recibo de pagamento');
    const url = await page.locator('#LBLURL').innerText();
    assert.match(url, /^\/qx\/cache\//);
    const primeira = await page.evaluate(async (u) => {
        const r = await fetch(u);
        const bytes = new Uint8Array(await r.arrayBuffer());
        return [r.status, r.headers.get('content-type'), String.fromCharCode(...bytes.slice(0, 5)), bytes.length];
    }, url);
    assert.equal(primeira[0], 200);
    assert.match(primeira[1], /application\/pdf/);
    assert.equal(primeira[2], '%PDF-');
    assert.ok(primeira[3] > 1000);
    assert.equal(await page.evaluate(async (u) => (await fetch(u)).status, url), 404);
    await page.click('#LNKVOLTAR');
    await page.waitForSelector('#LNKIMPRIMIR');
    await context.close();
});
