// The manager pages in chromium on the demo company, with its manager of two teams logged in: the home's paging, the
// member profile and its way back, the team filter that follows him, and a note added, opened, edited and deleted.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import {
    criarEmpresaDemo, entrarColaborador, iniciarNavegador, iniciarServidor, loginDoPerfil, loginsImpressos, sqlDaEmpresa,
} from './support/servidor.mjs';
import { dialogoMostrado } from './support/sessao.mjs';
import { mensagensDoContexto, proximaMensagem } from './support/vigia.mjs';

describe('páginas do gestor na empresa de demonstração', () => {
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

    // A logged-in manager on his home; fails on any script error of the pages.
    async function entrar() {
        const context = await navegador.browser.newContext();
        const page = await context.newPage();
        const erros = [];
        page.on('pageerror', (e) => erros.push(e.message));
        // As a manager logs in: the employee login page, then the employee page's "Gestor" entry.
        await entrarColaborador(page, servidor.url, loginDoPerfil(loginsImpressos(empresa), 'Gestor (2 equipes)'));
        await page.locator('#LNKGESTOR').click();
        await page.locator('#LBLCOUNTEQUIPE').waitFor();
        return {
            page,
            async fechar() {
                assert.deepEqual(erros, []);
                await context.close();
            },
        };
    }

    test('a home mostra os membros de dez em dez e um nome abre o perfil, cujo "Voltar" leva à lista da equipe',
        { timeout: 90000 }, async () => {
            const { page, fechar } = await entrar();
            const contagem = page.locator('#LBLCOUNTEQUIPE');
            assert.equal(await contagem.innerText(), '10 de 25');
            assert.equal(await page.locator('#DBGEQUIPE .list-item-main-e').count(), 10);
            await page.locator('#LNKMOSTRARMAIS').click();
            await page.waitForFunction(() => document.querySelector('#LBLCOUNTEQUIPE')?.innerText === '20 de 25');
            // The company has its logo in the header, so the portal's stays in the footer after an event too.
            assert.ok(await page.locator('#logo-footer img').isVisible());
            await page.locator('#LNKMOSTRARMAIS').click();
            await page.waitForFunction(() => document.querySelector('#LBLCOUNTEQUIPE')?.innerText === '25 de 25');
            assert.equal(await page.locator('#LNKMOSTRARMAIS').count(), 0);
            assert.equal(await page.locator('#LNKMOSTRARTODOS').count(), 0);
            // Someone is on vacation and someone on leave today.
            const situacoes = await page.locator('#DBGEQUIPE .list-item-e').allInnerTexts();
            assert.ok(situacoes.some((s) => s.includes('Férias')), situacoes.join('|'));
            assert.ok(situacoes.some((s) => s.includes('Afastado')), situacoes.join('|'));

            const primeiro = page.locator('#DBGEQUIPE .list-item-main-e a').first();
            const nome = await primeiro.innerText();
            await primeiro.click();
            await page.locator('#abaPessoais2').waitFor();
            assert.equal(await page.locator('#LBLNOME').innerText(), nome);
            await page.locator('#LNKVOLTAR').click();
            await page.locator('#CMBEQUIPES').waitFor();
            assert.ok((await page.locator('#DBGEQUIPE').innerText()).includes(nome));
            await fechar();
        });

    test('a equipe escolhida acompanha o gestor de página em página', { timeout: 90000 }, async () => {
        const { page, fechar } = await entrar();
        await page.locator('#LNKMENUPERFILEQUIPEGESTOR').click();
        await page.locator('#CMBEQUIPES').waitFor();
        const opcao = await page.locator('#CMBEQUIPES option', { hasText: 'Logística' }).getAttribute('value');
        await page.locator('#CMBEQUIPES').selectOption(opcao);
        await page.waitForFunction(() => document.querySelector('#LBLCOUNTEQUIPE')?.innerText === '12');
        await page.locator('#LNKMENUHOMEGESTOR').click();
        await page.locator('#LNKMOSTRARMAIS').waitFor();
        await page.locator('#LNKMENUPERFILEQUIPEGESTOR').click();
        await page.locator('#CMBEQUIPES').waitFor();
        assert.match(await page.locator('#CMBEQUIPES option:checked').innerText(), /Logística/);
        assert.equal(await page.locator('#LBLCOUNTEQUIPE').innerText(), '12');
        await fechar();
    });

    // The notes page with the first member chosen and the dialog of a new note open.
    async function novaAnotacao(page) {
        await page.locator('#LNKMENUGESTORANOTACOES').click();
        await page.locator('#CMBPESSOAS').waitFor({ state: 'attached' });
        const valor = await page.locator('#CMBPESSOAS option').nth(1).getAttribute('value');
        await page.locator('#CMBPESSOAS').selectOption(valor);
        await page.locator('#anotacoesColaborador').waitFor();
        const mostrado = await dialogoMostrado(page);
        await page.locator('#LNKADICIONARANOTACAO').click();
        await page.locator('#REGIONANOTACOES').waitFor();
        await mostrado();
    }

    test('o diálogo da anotação pinta de amarelo os campos obrigatórios e mostra os tipos dentro do painel',
        { timeout: 90000 }, async () => {
            const { page, fechar } = await entrar();
            await novaAnotacao(page);
            const dialogo = page.locator('#REGIONANOTACOES');
            assert.match(await dialogo.innerText(), /Todos os campos em amarelo são obrigatórios\./);
            const cores = await page.evaluate(() => {
                const rgb = (texto) => texto.match(/[\d.]+/g).slice(0, 3).map(Number);
                const luz = (c) => {
                    const [r, g, b] = c.map((v) => v / 255).map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
                    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
                };
                return Object.fromEntries(['TXTDATAANOTACAO', 'TXTDESCRICAO', 'TXTNOMEPESSOA'].map((id) => {
                    const estilo = getComputedStyle(document.getElementById(id));
                    const fundo = rgb(estilo.backgroundColor), texto = rgb(estilo.color);
                    const [claro, escuro] = [luz(fundo), luz(texto)].sort((a, b) => b - a);
                    return [id, { fundo, contraste: (claro + 0.05) / (escuro + 0.05) }];
                }));
            });
            // Yellow: red and green high, blue well below them.
            const amarelo = ([r, g, b]) => r >= 220 && g >= 200 && b <= 190;
            for (const id of ['TXTDATAANOTACAO', 'TXTDESCRICAO']) {
                assert.ok(amarelo(cores[id].fundo), `${id}: ${cores[id].fundo}`);
                assert.ok(cores[id].contraste >= 4.5, `${id}: ${cores[id].contraste}`);
            }
            // The member's name is shown, not typed: it is not marked.
            assert.ok(!amarelo(cores.TXTNOMEPESSOA.fundo), String(cores.TXTNOMEPESSOA.fundo));

            // Each type's button lies inside the dialog's body, at the left of its caption on the same line.
            const corpo = await dialogo.locator('.modal-body').boundingBox();
            for (const [id, legenda] of [['RABTIPOELOGIO', 'Elogio'], ['RABTIPOREPREENSAO', 'Repreensão'],
                ['RABTIPOCOMENTARIO', 'Comentário']]) {
                const botao = await page.locator(`#${id}_INPUT`).boundingBox();
                const texto = await page.locator(`#${id} span`).boundingBox();
                assert.equal(await page.locator(`#${id} span`).innerText(), legenda);
                assert.ok(botao.x >= corpo.x && botao.x + botao.width <= corpo.x + corpo.width, `${id}: ${JSON.stringify([botao, corpo])}`);
                assert.ok(botao.x + botao.width <= texto.x, `${id}: ${JSON.stringify([botao, texto])}`);
                assert.ok(botao.y < texto.y + texto.height && botao.y + botao.height > texto.y, `${id} fora da linha`);
            }
            // A click on the caption chooses its type.
            await page.locator('#RABTIPOCOMENTARIO span').click();
            assert.ok(await page.locator('#RABTIPOCOMENTARIO_INPUT').isChecked());
            await fechar();
        });

    test('uma anotação é adicionada, aberta, alterada e excluída', { timeout: 90000 }, async () => {
        const { page, fechar } = await entrar();
        await novaAnotacao(page);
        await page.locator('#TXTDESCRICAO').fill('Organizou o estoque do setor.');
        await page.locator('#BTNREGIONANOTACOES0').click();
        const nota = page.locator('#DBGANOTACOES a', { hasText: 'Organizou o estoque do setor.' });
        await nota.waitFor();
        await nota.click();
        await page.locator('#REGIONANOTACOES').waitFor();
        assert.equal(await page.locator('#TXTDESCRICAO').inputValue(), 'Organizou o estoque do setor.');
        await page.locator('#TXTDESCRICAO').fill('Organizou o estoque e a doca.');
        await page.locator('#BTNREGIONANOTACOES0').click();
        const alterada = page.locator('#DBGANOTACOES tr', { hasText: 'Organizou o estoque e a doca.' });
        await alterada.waitFor();
        await alterada.locator('a.btn-danger').click();
        await page.waitForFunction(() => !document.body.innerText.includes('Organizou o estoque e a doca.'));
        await fechar();
    });

    test('uma data de anotação que não existe é recusada como foi digitada, e nada é gravado', { timeout: 90000 },
        async () => {
            const { page, fechar } = await entrar();
            await novaAnotacao(page);
            const notas = () => sqlDaEmpresa(empresa, 'select count(*) from pessoas_anotacoes');
            const antes = notas();
            const mensagens = mensagensDoContexto(page.context()).completas;
            // Typed key by key through the field's mask and its date picker, as a user types.
            for (const [digitado, lido] of [['31/02/2026', '31/02/2026'], ['99/99/9999', '99/99/9999'],
                ['1/1/26', null]]) {
                const data = page.locator('#TXTDATAANOTACAO');
                await data.fill('');
                await data.pressSequentially(digitado);
                const mostrado = lido ?? (await data.inputValue()).replaceAll('_', '');
                await page.locator('#TXTDESCRICAO').fill('Data digitada ' + digitado);
                const mensagem = proximaMensagem(page);
                const reaberto = await dialogoMostrado(page);
                await page.locator('#BTNREGIONANOTACOES0').click();
                assert.equal(await mensagem, mostrado + ' não é uma data válida', digitado);
                assert.equal(mensagens.at(-1).titulo, 'Atenção');
                await page.locator('#REGIONANOTACOES').waitFor();
                await reaberto();
                assert.equal((await data.inputValue()).replaceAll('_', ''), mostrado, digitado);
                assert.equal(notas(), antes, digitado);
            }
            await fechar();
        });
});
