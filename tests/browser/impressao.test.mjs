// The printing service in a real browser: a page prints a template and opens the PDF viewer, which serves the PDF
// once through the session's one-time address; "Voltar" leads back to the printing page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servidorDoArquivo } from './support/servidor.mjs';
import { imprimirPaginaTeste, novaNavegacao } from './support/sessao.mjs';

const ambiente = servidorDoArquivo('TPaginaTesteImpressao');

test('imprimir abre o visualizador, que serve o PDF uma única vez', { timeout: 60000 }, async () => {
    const { page, fechar } = await novaNavegacao(ambiente);
    const url = await imprimirPaginaTeste(page, ambiente.servidor.url);
    assert.equal(await page.locator('#LBLTITULO').innerText(), 'Recibo de pagamento');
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
    await fechar();
});
