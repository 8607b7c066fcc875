// The landing page in chromium on the demo company: what a person reads at the portal's address. And the start-up
// that refuses to serve when its start page was never registered.
import { after, before, describe, test } from 'node:test';
import { spawnSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { criarEmpresaDemo, iniciarNavegador, iniciarServidor } from './support/servidor.mjs';

describe('na empresa de demonstração', () => {
    let empresa;
    let servidor;
    let navegador;

    before(async () => {
        empresa = criarEmpresaDemo();
        servidor = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: 'TWebPrincipal' }, empresa.config);
        navegador = await iniciarNavegador();
    });

    after(async () => {
        if (process.env.QX_LOG) console.log(servidor?.log());
        await navegador?.fechar();
        await servidor?.parar();
        empresa?.apagar();
    });

    test('a página inicial mostra as entradas dos portais que as visões de acesso da empresa permitem', { timeout: 60000 },
        async () => {
            const context = await navegador.browser.newContext();
            const page = await context.newPage();
            await page.goto(servidor.url + '/');
            assert.equal(await page.title(), 'Quorinax');
            // The demo company allows points of the employee, manager and candidate views: both boxes show.
            await page.locator('#box-colab').waitFor({ state: 'visible' });
            assert.equal(await page.locator('#box-colab h2').innerText(), 'Portal do Colaborador');
            assert.ok(await page.locator('#box-cand').isVisible());
            assert.equal(await page.locator('#box-cand h2').innerText(), 'Portal do Candidato');
            assert.equal(await page.locator('footer').innerText(), 'Versão 19.2.1');
            await context.close();
        });
});

test('sem página inicial registrada o programa não abre a porta', () => {
    const r = spawnSync(process.env.QX_SERVIDOR_TESTE, ['serve', '--port', '0'], {
        env: { ...process.env, QX_TESTE_PAGINA_INICIAL: 'TWebPaginaQueNaoExiste' },
        encoding: 'utf8',
        timeout: 10000,
    });
    assert.equal(r.status, 1);
    assert.match(r.stderr, /Nenhuma página inicial foi registrada\./);
});
