// Team goals and course-interest requests in chromium on the demo company. The manager filters his goals by status
// (the status chosen survives leaving the list), creates a goal for a member through the scope picker, measures it
// (the band shows as he types the value) and closes it, finds it under "Fechado", and deletes a planned goal, while a
// goal an evaluation holds offers no deletion; "Salvar" pressed straight from the goal's value saves the goal. The
// printed employee enters a request with a free-text course, finds it "Nova" in his list, changes and deletes it; the
// manager enters one for a member from the catalogue, whose class brings its institution. The demo names the three
// notice templates but has no SMTP server: a save is kept and says that its notice did not go, a deletion waits for
// the settings (given here, for a sink of the test's own). axe-core checks every page on the way.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import {
    aguardarResposta, dialogoMostrado, digitarDatas, entrarComoGestor, entrarComPerfil, violacoes,
} from './support/sessao.mjs';
import { iniciarSmtp } from './support/smtp.mjs';
import { aguardarMensagemCom, aguardarMensagemQue, mensagensDoContexto } from './support/vigia.mjs';

// The option of the list whose text holds `texto` chosen, as a user picks it, and the page's answer awaited.
async function escolher(page, seletor, texto) {
    const opcao = page.locator(`${seletor} option`, { hasText: texto }).first();
    const valor = await opcao.getAttribute('value');
    assert.ok(valor !== null, `${texto} não está em ${seletor}`);
    await aguardarResposta(page, () => page.locator(seletor).selectOption(valor));
}

// A value typed into a field that sends its change, and the page's answer awaited.
async function digitar(page, seletor, texto) {
    const campo = page.locator(seletor);
    await campo.fill(texto);
    await aguardarResposta(page, () => campo.press('Tab'));
}

// Runs the action and waits for a message it brings that matches `padrao` (one shown before does not count).
async function mensagemDe(page, acao, padrao) {
    const desde = mensagensDoContexto(page.context()).completas.length;
    await acao();
    return (await aguardarMensagemQue(page, (m) => padrao.test(m.texto), desde)).texto;
}

const GRAVADO_SEM_AVISO = /^O curso de interesse foi gravado, mas o e-mail de aviso não foi enviado: configuração SMTP inválida\./;

describe('metas da equipe e cursos de interesse na empresa de demonstração', () => {
    const ambiente = empresaDemoDoBloco('TWebIndex');
    const sql = (comando) => ambiente.sql(comando);
    const membro = () => ambiente.login('Colaborador (equipe Produção)');
    // A period no demo goal has, from the start of last year to the end of the next: today always lies inside it.
    const ano = new Date().getFullYear();
    const periodo = { inicio: `01/01/${ano - 1}`, fim: `31/12/${ano + 1}` };
    const daMeta = `from gpe_metas where dataInicial = '${ano - 1}-01-01' and dataFinal = '${ano + 1}-12-31'`;

    async function abrirLista(page) {
        await aguardarResposta(page, () => page.locator('#LNKMENUMETASINDIVIDUAISCOLETIVAS').click());
        await page.locator('#DBGCOLABORADORESMETAS').waitFor();
    }

    // An individual goal's target from the scope picker: the member found by part of his name.
    async function escolherMembro(page, { conferirAcessibilidade = false } = {}) {
        await escolher(page, '#CMBABRANGENCIA', 'Individual');
        const mostrado = await dialogoMostrado(page);
        await aguardarResposta(page, () => page.locator('#LNKSELECAO').click());
        await mostrado();
        if (conferirAcessibilidade) assert.deepEqual(await violacoes(page), [], 'o seletor da abrangência');
        const parte = membro().nome.split(' ')[0];
        await page.locator('#TXTPESQUISAABRANGENCIA').fill(parte);
        await aguardarResposta(page, () => page.locator('#LNKPESQUISAR').click());
        const itens = await page.locator('#LSTABRANGENCIA option').allInnerTexts();
        assert.ok(itens.includes(membro().nome), itens.join(' | '));
        assert.ok(itens.every((i) => i.includes(parte)), itens.join(' | '));
        await page.locator('#LSTABRANGENCIA').selectOption({ label: membro().nome });
        await aguardarResposta(page, () => page.locator('#BTNREGIONABRANGENCIA0').click());
        await page.locator('#REGIONABRANGENCIA').waitFor({ state: 'hidden' });
        assert.equal(await page.locator('#TXTCODIGOSELECIONADO').inputValue(), membro().nome);
    }

    async function filtrar(page, status) {
        const escolhido = await page.locator('#CMBSTATUSMETA option:checked').innerText();
        if (escolhido.trim() !== status) await escolher(page, '#CMBSTATUSMETA', status);
        return page.locator('#DBGCOLABORADORESMETAS tr').allInnerTexts();
    }

    test('o gestor filtra as metas por status e o status escolhido continua ao voltar à lista', { timeout: 120000 },
        async () => {
            const { page, fechar } = await entrarComoGestor(ambiente);
            await abrirLista(page);
            assert.deepEqual(await violacoes(page), []);
            // Each status lists the demo's goals of that status, and only those.
            for (const [status, esperadas] of [
                ['Aferido', ['Vendas realizadas', 'Faltas da equipe', 'Peças produzidas no trimestre']],
                ['Fechado', ['Vendas realizadas']],
                ['Planejado', ['Vendas realizadas', 'Faltas da equipe']],
            ]) {
                const linhas = (await filtrar(page, status)).filter((l) => /\d{2}\/\d{2}\/\d{4} à /.test(l));
                for (const nome of esperadas)
                    assert.ok(linhas.some((l) => l.includes(nome)), `${status} sem ${nome}: ${linhas.join(' | ')}`);
                assert.ok(linhas.every((l) => new RegExp(`\\b${status}\\b`).test(l)), `${status}: ${linhas.join(' | ')}`);
            }
            // The measured goals show their band.
            const aferidas = await filtrar(page, 'Aferido');
            assert.ok(aferidas.some((l) => /\(\d+(,\d+)?%\) (ATINGIU PARCIALMENTE|DENTRO DO LIMITE)/.test(l)),
                aferidas.join(' | '));
            // Leaving the list for the home and coming back keeps "Aferido".
            await aguardarResposta(page, () => page.locator('#LNKMENUHOMEGESTOR').click());
            await page.locator('#LBLCOUNTEQUIPE').waitFor();
            await abrirLista(page);
            assert.equal((await page.locator('#CMBSTATUSMETA option:checked').innerText()).trim(), 'Aferido');
            await fechar();
        });

    test('o gestor cria uma meta para um membro, afere, vê a faixa, fecha e a encontra em "Fechado"',
        { timeout: 180000 }, async () => {
            const { page, fechar } = await entrarComoGestor(ambiente);
            await abrirLista(page);
            await aguardarResposta(page, () => page.locator('#LNKINCLUIR').click());
            await page.locator('#CMBINDICADOR').waitFor();
            // A new goal starts planned; the first indicator is regressive, so its value is 0,00 and locked.
            assert.equal((await page.locator('#CMBSTATUSMETA option:checked').innerText()).trim(), 'Planejado');
            assert.equal(await page.locator('#TXTVALORMETA').inputValue(), '0,00');
            assert.equal(await page.locator('#TXTVALORMETA').isDisabled(), true);
            assert.deepEqual(await violacoes(page), []);

            await escolher(page, '#CMBINDICADOR', 'Vendas realizadas');
            assert.equal(await page.locator('#TXTVALORMETA').isDisabled(), false);
            await digitarDatas(page, { TXTDATAINICIAL: periodo.inicio, TXTDATAFINAL: periodo.fim });
            await escolherMembro(page, { conferirAcessibilidade: true });
            await digitar(page, '#TXTVALORMETA', '1000,00');
            await page.locator('#TXTDESCRICAO').fill('Meta do teste');
            await aguardarResposta(page, () => page.locator('#LNKSALVAR').click());
            await page.locator('#DBGCOLABORADORESMETAS').waitFor();
            assert.equal(sql(`select status || ';' || valorMeta::numeric(12,2) || ';' || (idPessoaMeta in ` +
                `(select id from pessoas where cpf = '${membro().login}')) || ';' || (idResponsavelAfericao is null) ` +
                daMeta), 'P;1000.00;true;true');

            // Measured: the date becomes today's, the band shows as the value is typed.
            const linhaDaMeta = () => page.locator('#DBGCOLABORADORESMETAS tr', { hasText: periodo.inicio });
            await filtrar(page, 'Planejado');
            await aguardarResposta(page, () => linhaDaMeta().locator('a', { hasText: 'Vendas realizadas' }).click());
            await page.locator('#TXTVALORATINGIDO').waitFor();
            assert.equal(await page.locator('#TXTVALORATINGIDO').isDisabled(), true);
            await escolher(page, '#CMBSTATUSMETA', 'Aferido');
            const hoje = sql("select to_char(current_date, 'DD/MM/YYYY')");
            assert.equal(await page.locator('#TXTDATAAFERICAO').inputValue(), hoje);
            assert.equal(await page.locator('#TXTVALORATINGIDO').isDisabled(), false);
            await digitar(page, '#TXTVALORATINGIDO', '900,00');
            assert.match(await page.locator('#LBLRESULTADO').innerText(), /\(90%\) ATINGIU PARCIALMENTE/);
            await aguardarResposta(page, () => page.locator('#LNKSALVAR').click());
            await page.locator('#DBGCOLABORADORESMETAS').waitFor();
            assert.equal(sql(`select status || ';' || valorAferido::numeric(12,2) || ';' || ` +
                `to_char(dataValorAferido, 'DD/MM/YYYY') || ';' || (idResponsavelAfericao = idResponsavelMeta) ` +
                daMeta), `A;900.00;${hoje};true`);

            // Closed, and listed under "Fechado" with its band.
            await filtrar(page, 'Aferido');
            await aguardarResposta(page, () => linhaDaMeta().locator('a', { hasText: 'Vendas realizadas' }).click());
            await page.locator('#TXTVALORATINGIDO').waitFor();
            assert.match(await page.locator('#LBLRESULTADO').innerText(), /\(90%\) ATINGIU PARCIALMENTE/);
            assert.match(await page.locator('#responsavel_afericao').innerText(), new RegExp(`no dia ${hoje}`));
            await escolher(page, '#CMBSTATUSMETA', 'Fechado');
            assert.equal(await page.locator('#TXTVALORATINGIDO').isDisabled(), true);
            await aguardarResposta(page, () => page.locator('#LNKSALVAR').click());
            await page.locator('#DBGCOLABORADORESMETAS').waitFor();
            const fechadas = await filtrar(page, 'Fechado');
            const linha = fechadas.find((l) => l.includes(periodo.inicio));
            assert.ok(linha, fechadas.join(' | '));
            assert.match(linha, new RegExp(`${membro().nome}.*Fechado`, 's'));
            assert.match(linha, /\(90%\) ATINGIU PARCIALMENTE/);
            assert.equal(sql(`select status ${daMeta}`), 'F');
            await fechar();
        });

    // Leaving "Valor da meta" sends its change, and the page turns busy while the mouse button is still down on
    // "Salvar", straight from the box: the press is the manager's click all the same, and saves the goal once the
    // change is answered, a quick click as well as one held 150 ms.
    test('"Salvar" clicado direto da caixa "Valor da meta" grava a meta, também com o botão segurado 150 ms',
        { timeout: 240000 }, async () => {
            const { page, alertas, fechar } = await entrarComoGestor(ambiente);
            for (const [anoDaMeta, segurar] of [[ano + 2, 0], [ano + 3, 150]]) {
                const daMetaDoAno = `from gpe_metas where dataInicial = '${anoDaMeta}-01-01' and ` +
                    `dataFinal = '${anoDaMeta}-12-31'`;
                await abrirLista(page);
                await aguardarResposta(page, () => page.locator('#LNKINCLUIR').click());
                await page.locator('#CMBINDICADOR').waitFor();
                await escolher(page, '#CMBINDICADOR', 'Vendas realizadas');
                await digitarDatas(page, { TXTDATAINICIAL: `01/01/${anoDaMeta}`, TXTDATAFINAL: `31/12/${anoDaMeta}` });
                await escolherMembro(page);
                await page.locator('#TXTDESCRICAO').fill('Meta salva direto da caixa');
                const valor = page.locator('#TXTVALORMETA');
                await valor.click();
                await valor.press('Control+A');
                await valor.pressSequentially('1500,00');
                await page.locator('#LNKSALVAR').click({ delay: segurar });
                await page.locator('#DBGCOLABORADORESMETAS').waitFor();
                assert.equal(sql(`select count(*) || ';' || max(valorMeta::numeric(12,2)) ${daMetaDoAno}`), '1;1500.00',
                    `segurado ${segurar} ms: ${alertas.join(' | ')}`);
            }
            await fechar();
        });

    test('uma meta de 01/01/1900 a 31/12/1900 é recusada ao salvar, com a data-limite, e não é gravada', { timeout: 120000 },
        async () => {
            const { page, fechar } = await entrarComoGestor(ambiente);
            await abrirLista(page);
            await aguardarResposta(page, () => page.locator('#LNKINCLUIR').click());
            await page.locator('#CMBINDICADOR').waitFor();
            await escolher(page, '#CMBINDICADOR', 'Vendas realizadas');
            await digitarDatas(page, { TXTDATAINICIAL: '01/01/1900', TXTDATAFINAL: '31/12/1900' });
            await digitar(page, '#TXTVALORMETA', '1000,00');
            const limite = sql("select to_char(current_date - interval '5 years', 'DD/MM/YYYY')");
            const antes = sql('select count(*) from gpe_metas');
            assert.equal(await mensagemDe(page, () => aguardarResposta(page, () => page.locator('#LNKSALVAR').click()),
                /^Data final/), `Data final não pode ser anterior a ${limite}: a meta não pode ter terminado há mais de 5 anos.`);
            assert.equal(await page.locator('#TXTDATAFINAL').inputValue(), '31/12/1900');
            assert.equal(sql('select count(*) from gpe_metas'), antes);
            assert.equal(sql("select count(*) from gpe_metas where extract(year from dataFinal) = 1900"), '0');
            await fechar();
        });

    test('o gestor exclui uma meta planejada; a meta de uma avaliação não oferece exclusão', { timeout: 120000 },
        async () => {
            const { page, fechar } = await entrarComoGestor(ambiente);
            await abrirLista(page);
            const faltas = "from gpe_metas where nome = 'Faltas da equipe' and status = 'P' and tipoAbrangencia = 'D'";
            assert.equal(sql(`select count(*) ${faltas}`), '1');
            await filtrar(page, 'Planejado');
            await aguardarResposta(page, () => page.locator('#DBGCOLABORADORESMETAS a', { hasText: 'Faltas da equipe' })
                .first().click());
            await page.locator('#LNKEXCLUIR').waitFor();
            await aguardarResposta(page, () => page.locator('#LNKEXCLUIR').click());
            await aguardarMensagemCom(page, /Confirma a exclusão do registro\?/);
            await page.locator('#DBGCOLABORADORESMETAS').waitFor();
            await page.waitForFunction(() => !document.querySelector('#DBGCOLABORADORESMETAS')?.innerText
                .includes('Faltas da equipe'));
            assert.equal(sql(`select count(*) ${faltas}`), '0');

            // The goal a question of the demo evaluation is linked to.
            await filtrar(page, 'Aferido');
            await aguardarResposta(page, () => page.locator('#DBGCOLABORADORESMETAS a', { hasText: 'Peças produzidas' })
                .first().click());
            await page.locator('#LNKSALVAR').waitFor();
            assert.match(await page.locator('#aviso').innerText(), /vinculada a uma avaliação|respondida em uma avaliação/);
            assert.equal(await page.locator('#LNKEXCLUIR').count(), 0);
            await fechar();
        });

    const pedidos = (onde) => `from web_req_cursosInteresse where ${onde}`;
    let smtp = null;
    after(async () => smtp?.parar());

    test('o colaborador inclui um curso de texto livre, o encontra "Nova" na lista, altera e exclui', { timeout: 180000 },
        async () => {
            const { page, fechar } = await entrarComPerfil(ambiente, 'Colaborador (equipe Produção)');
            await aguardarResposta(page, () => page.locator('#LNKMENUCURSOSINTERESSE').click());
            await page.locator('#DBGCURSOINTERESSE').waitFor();
            assert.deepEqual(await violacoes(page), [], 'a lista');
            await aguardarResposta(page, () => page.locator('#LNKINCLUIR').click());
            await page.locator('#CMBLOOKUPCURSO').waitFor();
            assert.equal(await page.locator('#TXTCOLABORADOR').inputValue(), membro().nome);
            assert.equal(await page.locator('#LNKEXCLUIR').count(), 0);
            assert.deepEqual(await violacoes(page), [], 'o pedido');

            // "Outro curso" opens the free-text course; its class and institution are free text too.
            await escolher(page, '#CMBLOOKUPCURSO', 'Outro curso');
            assert.equal(await page.locator('#TXTCURSO').isDisabled(), false);
            await page.locator('#TXTCURSO').fill('Oratória para líderes');
            await escolher(page, '#CMBLOOKUPTREINAMENTO', 'Outra turma');
            await page.locator('#TXTTREINAMENTO').fill('Turma de sábado');
            await escolher(page, '#CMBLOOKUPENTIDADE', 'Outra entidade');
            await page.locator('#TXTENTIDADE').fill('Escola de Comunicação');
            // An end before the start is refused, naming the rule; nothing is written.
            await digitarDatas(page, { TXTDATAINI: '10/05/2031', TXTDATAFIM: '09/05/2031' });
            await page.locator('#TXTMOTIVO').fill('Apresentar os resultados da equipe');
            await aguardarResposta(page, () => page.locator('#LNKSALVAR').click());
            await aguardarMensagemCom(page, /Data inicial não pode ser maior que a data final\./);
            assert.equal(sql(`select count(*) ${pedidos("nomeCurso = 'Oratória para líderes'")}`), '0');
            await digitarDatas(page, { TXTDATAFIM: '20/05/2031' });
            // "Salvar" asks first, announcing the notice; the answer "Sim" writes and goes back to the list, which
            // says that the notice did not go.
            const gravou = mensagemDe(page, () => aguardarResposta(page, () => page.locator('#LNKSALVAR').click()),
                GRAVADO_SEM_AVISO);
            await aguardarMensagemCom(page,
                /^Confirma as informações do curso de interesse \? Será enviado um e-mail comunicando a inclusão/);
            const linha = page.locator('#DBGCURSOINTERESSE tr', { hasText: 'Oratória para líderes' });
            await linha.waitFor();
            await gravou;
            assert.match(await linha.innerText(), /Nova/);
            assert.match(await linha.innerText(), /Turma de sábado/);
            const pedido = pedidos(`nomeCurso = 'Oratória para líderes' and idPessoaInteresse = idPessoaCadastro and ` +
                `idPessoaCadastro in (select id from pessoas where cpf = '${membro().login}')`);
            assert.equal(sql(`select status || ';' || nomeTreinamento || ';' || nomeEntidade || ';' || ` +
                `to_char(melhorDataInicio, 'DD/MM/YYYY') || ';' || to_char(melhorDataFim, 'DD/MM/YYYY') || ';' || ` +
                `(codCurso is null) ${pedido}`), 'N;Turma de sábado;Escola de Comunicação;10/05/2031;20/05/2031;true');

            // Changed: the reason.
            await aguardarResposta(page, () => linha.locator('a', { hasText: 'Oratória para líderes' }).click());
            await page.locator('#TXTMOTIVO').waitFor();
            assert.equal(await page.locator('#TXTCURSO').inputValue(), 'Oratória para líderes');
            assert.equal(await page.locator('#TXTDATAINI').inputValue(), '10/05/2031');
            await page.locator('#TXTMOTIVO').fill('Conduzir as reuniões mensais');
            await mensagemDe(page, () => aguardarResposta(page, () => page.locator('#LNKSALVAR').click()),
                GRAVADO_SEM_AVISO);
            await page.locator('#DBGCURSOINTERESSE').waitFor();
            assert.equal(sql(`select motivo ${pedido}`), 'Conduzir as reuniões mensais');

            // The deletion's notice cannot go: the request stays, and the page says why.
            await aguardarResposta(page, () => linha.locator('a', { hasText: 'Oratória para líderes' }).click());
            await page.locator('#LNKEXCLUIR').waitFor();
            await mensagemDe(page, () => aguardarResposta(page, () => page.locator('#LNKEXCLUIR').click()),
                /^Configuração SMTP inválida\. Peça ao departamento de Recursos Humanos que configure o envio de e-mails e tente novamente\./);
            assert.equal(sql(`select count(*) ${pedido}`), '1');
            await page.locator('#LNKEXCLUIR').waitFor();

            // With the settings, deleted after the question, its notice queued for him and the two addresses.
            const seuEmail = sql(`select emailEmpresa from pessoas where id = (select idPessoaCadastro ${pedido})`);
            smtp = await iniciarSmtp();
            sql(`update configuracoes set SMTP_servidor = '127.0.0.1', SMTP_porta = ${smtp.porta}`);
            try {
                await mensagemDe(page, () => aguardarResposta(page, () => page.locator('#LNKEXCLUIR').click()),
                    /^Confirma a exclusão do curso de interesse \? Será enviado um e-mail comunicando a exclusão/);
                await page.locator('#DBGCURSOINTERESSE').waitFor();
            } finally {
                sql('update configuracoes set SMTP_servidor = null');
            }
            const aviso = sql("select destinatario from email_lote where rotina = 'MODELO_EMAIL_CURSOS_INTERESSE_EXCLUSAO'");
            for (const endereco of [seuEmail, 'treinamento@quorinax-demo.example', 'rh@quorinax-demo.example'])
                assert.ok(endereco && aviso.includes(endereco), `${endereco} em ${aviso}`);
            await page.waitForFunction(() => !document.querySelector('#DBGCURSOINTERESSE')?.innerText
                .includes('Oratória para líderes'));
            assert.equal(sql(`select count(*) ${pedido}`), '0');
            await fechar();
        });

    test('o gestor inclui um curso do catálogo para um membro e a turma traz a entidade', { timeout: 120000 },
        async () => {
            const { page, fechar } = await entrarComoGestor(ambiente);
            await aguardarResposta(page, () => page.locator('#LNKMENUCURSOSINTERESSE').click());
            await page.locator('#DBGCURSOINTERESSE').waitFor();
            assert.deepEqual(await violacoes(page), [], 'a lista');
            await aguardarResposta(page, () => page.locator('#LNKINCLUIR').click());
            await page.locator('#CMBLOOKUPCOLABORADOR').waitFor();
            assert.deepEqual(await violacoes(page), [], 'o pedido');
            // The members come grouped by team, each as "ID: id - name".
            const valor = await page.locator('#CMBLOOKUPCOLABORADOR option', { hasText: membro().nome }).first()
                .getAttribute('value');
            await page.locator('#CMBLOOKUPCOLABORADOR').selectOption(valor);
            await escolher(page, '#CMBLOOKUPCURSO', 'Segurança no trabalho');
            await escolher(page, '#CMBLOOKUPTREINAMENTO', 'Segurança no trabalho - turma 1');
            // The class's institution is catalogued: chosen, and the combo locked.
            assert.equal((await page.locator('#CMBLOOKUPENTIDADE option:checked').innerText()).trim(),
                'Instituto de Capacitação Demonstração');
            assert.equal(await page.locator('#CMBLOOKUPENTIDADE').isDisabled(), true);
            assert.equal(await page.locator('#TXTDATAINI').isDisabled(), true);
            await mensagemDe(page, () => aguardarResposta(page, () => page.locator('#LNKSALVAR').click()),
                GRAVADO_SEM_AVISO);
            const linha = page.locator('#DBGCURSOINTERESSE tr', { hasText: membro().nome })
                .filter({ hasText: 'Segurança no trabalho' });
            await linha.first().waitFor();
            assert.match(await linha.first().innerText(), /Nova/);
            assert.equal(sql('select count(*) from web_req_cursosInteresse r join pessoas p on p.id = ' +
                `r.idPessoaInteresse where p.cpf = '${membro().login}' and r.codCurso = '0001' and ` +
                "r.codEntidade = '001' and r.idPessoaCadastro <> r.idPessoaInteresse and r.status = 'N'"), '1');
            await fechar();
        });
});
