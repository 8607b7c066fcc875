// The report repository's page in chromium on the demo company, as its administrator uses it: the printed login, a
// folder made, a copy of the shipped payslip template downloaded, retitled and uploaded, renamed, moved, sent to the
// bin after the confirmation box and restored; an upload over the shipped template and one reading a field the
// payslip lacks are refused with their messages. With the payslip setting pointed at the copy, an employee's payslip
// prints with the copy's title. A folder name over 100 characters is refused with its message, and one of 100 wraps
// inside its panel.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import {
    abrirPagina,
    criarEmpresaDemo,
    entrarColaborador,
    iniciarNavegador,
    iniciarServidor,
    loginsImpressos,
} from './support/servidor.mjs';
import { pdfDoVisualizador, textoPdf } from './support/sessao.mjs';
import { aguardarMensagemQue, mensagensDoContexto, proximaMensagem } from './support/vigia.mjs';

// The shipped payslip's title and the one the installation's copy prints in its place.
const TITULO_SISTEMA = 'Recibo de Pagamento de Salário';
const TITULO_COPIA = 'Holerite Modelo da Empresa';

describe('repositório de relatórios na empresa de demonstração', () => {
    let empresa;
    let servidor;
    let navegador;
    let senhaAdmin;
    let pasta;

    before(async () => {
        empresa = criarEmpresaDemo();
        const logins = readFileSync(join(dirname(empresa.config), `demo-logins-${empresa.schema}.txt`), 'utf8');
        senhaAdmin = /^Administrador de relatórios\s+Administrador\s+admin\s+(\S+)\s*$/m.exec(logins)[1];
        servidor = await iniciarServidor({ QX_TESTE_PAGINA_INICIAL: 'TWebIndex' }, empresa.config);
        navegador = await iniciarNavegador();
        pasta = mkdtempSync(join(tmpdir(), 'qx-repositorio-'));
    });

    after(async () => {
        if (process.env.QX_LOG) console.log(servidor?.log());
        await navegador?.fechar();
        await servidor?.parar();
        empresa?.apagar();
        if (pasta) rmSync(pasta, { recursive: true, force: true });
    });

    // The row of the item list whose name is this one.
    const linha = (page, nome) =>
        page.locator('#tabelaItens tbody tr').filter({
            has: page.locator('td:nth-child(2)', { hasText: new RegExp(`^\\s*${nome}\\s*$`) }),
        });

    async function abrirPasta(page, nome) {
        await page.locator('#BLOCOARVORE a', { hasText: nome }).first().click();
        await page.locator('#LBLTITULO', { hasText: nome }).waitFor();
    }

    // Chooses the option of a drop-down by its text, whatever the indentation in front of it.
    async function escolher(page, seletor, texto) {
        const valor = await page.$eval(seletor, (s, t) => [...s.options].find((o) => o.text.trim() === t)?.value, texto);
        assert.ok(valor !== undefined, `${texto} não está em ${seletor}`);
        await page.selectOption(seletor, valor);
    }

    async function marcar(page, nome) {
        await linha(page, nome).locator('input[type=checkbox]').check();
    }

    test('o administrador copia o holerite do sistema, e a cópia passa por pastas, lixeira e volta',
        { timeout: 180000 }, async () => {
            const context = await navegador.browser.newContext({ acceptDownloads: true });
            const page = await context.newPage();
            const erros = [];
            const alertas = mensagensDoContexto(context).textos;
            page.on('pageerror', (e) => erros.push(e.message));
            // The alerts an action shows, once the first has come (the test's own time limit ends a wait for none).
            const alerta = async (acao) => {
                const antes = alertas.length;
                await acao();
                await aguardarMensagemQue(page, () => true, antes);
                return alertas.slice(antes).join('\n');
            };

            await page.goto(servidor.url + '/admin/relatorios/');
            // A wrong password is refused with the one text.
            await page.locator('#TXTUSUARIO').fill('admin');
            await page.locator('#TXTSENHA').fill('errada');
            assert.equal(await alerta(() => page.getByText('Entrar', { exact: true }).click()),
                'Usuário/senha não foram encontrados ou sem acesso ao repositório de relatórios');
            await page.locator('#TXTUSUARIO').fill('admin');
            await page.locator('#TXTSENHA').fill(senhaAdmin);
            await page.locator('#TXTSENHA').press('Enter');
            await page.getByText('Quorinax - Repositório de relatórios').waitFor();

            // The shipped payslip template, downloaded from the system folder.
            await abrirPasta(page, 'Portal');
            await marcar(page, 'RptContraCheque');
            const [baixado] = await Promise.all([page.waitForEvent('download'), page.getByText('Baixar modelo').click()]);
            const original = join(pasta, 'holerite.json');
            await baixado.saveAs(original);
            const texto = readFileSync(original, 'utf8');
            assert.match(texto, /quorinax-report/);

            // Over the shipped one, and reading a field the payslip lacks: refused, each with its message.
            await page.setInputFiles('#UPMODELO', original);
            await page.locator('#TXTNOMEMODELO').fill('RptContraCheque');
            await escolher(page, '#CMBDOCUMENTO', 'RptContraCheque — idModeloReciboPag');
            assert.match(await alerta(() => page.getByText('Enviar modelo', { exact: true }).click()),
                /Não é possível substituir um relatório de sistema/);
            const semCampo = join(pasta, 'sem-campo.json');
            writeFileSync(semCampo, texto.replaceAll('NomeColaborador', 'CampoQueNaoExiste'));
            await page.setInputFiles('#UPMODELO', semCampo);
            await page.locator('#TXTNOMEMODELO').fill('Holerite errado');
            await escolher(page, '#CMBDOCUMENTO', 'RptContraCheque — idModeloReciboPag');
            const recusa = await alerta(() => page.getByText('Enviar modelo', { exact: true }).click());
            assert.match(recusa, /CampoQueNaoExiste/);
            assert.match(recusa, /O modelo não foi enviado\./);

            // A folder of the installation's own, with the copy in it.
            await abrirPasta(page, 'Todos');
            await page.locator('#TXTNOME').fill('Cópias');
            await page.getByText('Nova pasta', { exact: true }).click();
            await page.locator('#BLOCOARVORE a', { hasText: 'Cópias' }).waitFor();
            await page.locator('#TXTNOME').fill('Arquivo morto');
            await page.getByText('Nova pasta', { exact: true }).click();
            await page.locator('#BLOCOARVORE a', { hasText: 'Arquivo morto' }).waitFor();
            await abrirPasta(page, 'Cópias');
            assert.ok(texto.includes(TITULO_SISTEMA));
            const copia = join(pasta, 'holerite-empresa.json');
            writeFileSync(copia, texto.replace(TITULO_SISTEMA, TITULO_COPIA));
            await page.setInputFiles('#UPMODELO', copia);
            await page.locator('#TXTNOMEMODELO').fill('Holerite da empresa');
            await escolher(page, '#CMBDOCUMENTO', 'RptContraCheque — idModeloReciboPag');
            assert.equal(await alerta(() => page.getByText('Enviar modelo', { exact: true }).click()),
                'Modelo enviado: Holerite da empresa.');
            await linha(page, 'Holerite da empresa').waitFor();

            // Renamed, then moved.
            await marcar(page, 'Holerite da empresa');
            await page.locator('#TXTNOME').fill('Holerite nosso');
            await page.getByText('Renomear', { exact: true }).click();
            await linha(page, 'Holerite nosso').waitFor();
            await marcar(page, 'Holerite nosso');
            await escolher(page, '#CMBDESTINO', 'Arquivo morto');
            await page.getByText('Mover para', { exact: true }).click();
            await linha(page, 'Holerite nosso').waitFor({ state: 'detached' });
            await abrirPasta(page, 'Arquivo morto');
            await linha(page, 'Holerite nosso').waitFor();

            // To the bin after the confirmation box, and back.
            await marcar(page, 'Holerite nosso');
            await page.getByText('Excluir', { exact: true }).click();
            const caixa = page.locator('#REGIONPERGUNTA');
            await caixa.getByText("Você tem certeza que deseja enviar ' Holerite nosso ' para a Lixeira ?").waitFor();
            // A titled dialog that screen readers read while it is shown, with the focus inside it; the focus goes
            // back to "Excluir" once it is answered.
            assert.equal(await caixa.getAttribute('aria-hidden'), null);
            const titulo = await caixa.getAttribute('aria-labelledby');
            assert.ok((await page.locator('#' + titulo).innerText()).trim().length > 0);
            await page.waitForFunction(() => document.getElementById('REGIONPERGUNTA').contains(document.activeElement));
            await page.keyboard.press('Shift+Tab');
            assert.ok(await page.evaluate(() => document.getElementById('REGIONPERGUNTA').contains(document.activeElement)));
            await caixa.getByText('Sim', { exact: true }).click();
            await linha(page, 'Holerite nosso').waitFor({ state: 'detached' });
            await page.waitForFunction(() => document.activeElement?.id === 'LNKEXCLUIR');
            await abrirPasta(page, 'Lixeira');
            await marcar(page, 'Holerite nosso');
            await escolher(page, '#CMBDESTINO', 'Cópias');
            await page.getByText('Restaurar para', { exact: true }).click();
            await linha(page, 'Holerite nosso').waitFor({ state: 'detached' });
            await abrirPasta(page, 'Cópias');
            await linha(page, 'Holerite nosso').waitFor();
            assert.match(await linha(page, 'Holerite nosso').innerText(), /Relatório/);

            assert.deepEqual(erros, []);
            await context.close();
        });

    // A statement on the demo company's schema, as its administrator runs it; answers the rows' text.
    const psql = (sql) =>
        execFileSync('psql', ['-qAt', '-v', 'ON_ERROR_STOP=1', '-c', `set search_path to ${empresa.schema}`, '-c', sql],
            { encoding: 'utf8' }).trim();

    test('com o holerite apontado para a cópia, o recibo da colaboradora sai com ela', { timeout: 120000 }, async () => {
        // The copy the test above left in "Cópias", bound to the payslip document.
        const copia = psql("select id || ':' || nomeArquivo from relatorios where nome = 'Holerite nosso'");
        assert.match(copia, /^\d+:RptContraCheque$/);
        psql(`update portal_configuracao set idModeloReciboPag = ${copia.split(':')[0]}`);

        const colaboradora = loginsImpressos(empresa).find((l) => l.perfil === 'Colaborador (equipe Produção)');
        assert.ok(colaboradora);
        const { page, fechar } = await abrirPagina(navegador, servidor.url);
        const alertas = mensagensDoContexto(page.context()).textos;
        await entrarColaborador(page, servidor.url, colaboradora);
        await page.locator('#LNKMENURELRECIBOPAGAMENTO').click();
        await page.locator('#DBGRECIBOSATUAIS').waitFor();

        const texto = textoPdf(
            await pdfDoVisualizador(page, () => page.locator('#DBGRECIBOSATUAIS a[id^="LNKGRID"]').first().click()));
        assert.ok(texto.includes(TITULO_COPIA), texto);
        assert.ok(!texto.includes(TITULO_SISTEMA), texto);
        assert.ok(texto.toUpperCase().includes(colaboradora.nome.toUpperCase()), texto);
        assert.match(texto, /Valor líquido\s+[\d.]+,\d\d/);
        assert.deepEqual(alertas, []);
        await fechar();
    });

    test('um nome de pasta acima de 100 caracteres é recusado com a mensagem; um de 100 quebra a linha no painel',
        { timeout: 120000 }, async () => {
            const { page, fechar } = await abrirPagina(navegador, servidor.url);
            const alertas = mensagensDoContexto(page.context()).textos;
            await page.goto(servidor.url + '/admin/relatorios/');
            await page.locator('#TXTUSUARIO').fill('admin');
            await page.locator('#TXTSENHA').fill(senhaAdmin);
            await page.locator('#TXTSENHA').press('Enter');
            await page.locator('#BLOCOARVORE').waitFor();
            await abrirPasta(page, 'Todos');

            // The message comes, and nothing is made.
            const mensagem = 'O nome pode ter no máximo 100 caracteres.';
            const longo = 'N'.repeat(120);
            // A limit of the box would cut the name here without a word.
            await page.locator('#TXTNOME').fill(longo);
            assert.equal(await page.locator('#TXTNOME').inputValue(), longo);
            const mostrada = proximaMensagem(page);
            await page.getByText('Nova pasta', { exact: true }).click();
            assert.equal(await mostrada, mensagem, alertas.join(' | '));
            assert.equal(psql("select count(*) from grupos_relatorios where nome like 'NNNN%'"), '0');

            // A name of 100 letters without a space stays inside the folder tree's panel.
            const cem = 'L'.repeat(100);
            await page.locator('#TXTNOME').fill(cem);
            await page.getByText('Nova pasta', { exact: true }).click();
            const link = page.locator('#BLOCOARVORE a', { hasText: cem });
            await link.waitFor();
            const painel = await page.locator('#BLOCOARVORE').evaluate((e) => e.closest('.panel').getBoundingClientRect());
            const caixa = await link.evaluate((e) => e.getBoundingClientRect());
            assert.ok(caixa.right <= painel.right + 1, `${caixa.right} > ${painel.right}`);
            psql(`delete from grupos_relatorios where nome = '${cem}'`);
            await fechar();
        });
});
