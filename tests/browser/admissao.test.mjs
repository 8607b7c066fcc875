// The admission complement in chromium on the demo company: the printed hired candidate opens "Completar cadastro",
// changes his photo, fills the address with a geographic area, his documents, adds a dependant and a pensioner paid
// through a bank's agency, concludes and reads the alert. The test's company is flagged as the production database
// and its SMTP settings name the test's SMTP sink, which must then hold the checklist e-mail to the process's
// responsible. axe-core checks the first step and the dependants step.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { png } from './support/arquivos.mjs';
import { textosCortados } from './support/cortes.mjs';
import { empresaDemoDoBloco } from './support/servidor.mjs';
import { aguardarResposta, digitarDatas, novaNavegacao, violacoes } from './support/sessao.mjs';
import { cabecalho, iniciarSmtp, textoBase64 } from './support/smtp.mjs';
import { aguardarMensagemCom } from './support/vigia.mjs';

describe('complemento de cadastro do candidato contratado', () => {
    let smtp = null;
    // Before the server starts: it reads at start whether its database is the production one.
    const ambiente = empresaDemoDoBloco('TWebIndex', {
        preparar: async (a) => {
            smtp = await iniciarSmtp();
            a.sql(`update configuracoes set SchemaProducao = upper('${a.empresa.schema}'), ` +
                `SMTP_servidor = '127.0.0.1', SMTP_porta = ${smtp.porta}, SMTP_requerAutenticacao = '0'`);
        },
    });
    after(async () => smtp?.parar());
    const daPessoa = (sql) => ambiente.sql(sql.replaceAll('$PESSOA', "(select id from pessoas where tipoPessoa = 'C')"));

    test('o contratado completa os cinco passos e conclui', { timeout: 300000 }, async () => {
        const { page, fechar, alertas } = await novaNavegacao(ambiente);
        const { login, senha } = ambiente.login('Candidato contratado');
        await page.goto(ambiente.servidor.url + '/');
        await page.getByText('Portal do Candidato').click();
        await page.getByPlaceholder('Digite o CPF').fill(login);
        await page.getByPlaceholder('Digite sua senha').fill(senha);
        await aguardarResposta(page, () => page.locator('#LNKLOGIN').click());
        // At 1280 px every state's name fits in its select and every label in its column, on each step.
        await page.setViewportSize({ width: 1280, height: 800 });
        const cortes = {};
        const estados = ['CMBESTADOORIGEM', 'CMBESTADOENDERECO', 'CMBESTADORG', 'CMBESTADOCTPS', 'CMBESTADO'];
        const lerCortes = async (passo) => { cortes[passo] = await textosCortados(page, { todasAsOpcoes: estados }); };
        await aguardarResposta(page, () => page.locator('#menu a[id^="LNKMENU"]', { hasText: 'Completar cadastro' }).click());
        await page.locator('#TXTNATURAL').waitFor();
        const achados = { dadosPessoais: await violacoes(page) };
        await lerCortes('dadosPessoais');

        // A new photo, written with the step.
        const fotoAntes = daPessoa('select md5(foto) from pessoas_fotos where idPessoa = $PESSOA');
        await aguardarResposta(page, () => page.setInputFiles('#ABRIRARQUIVO_INPUT',
            { name: 'FOTO.PNG', mimeType: 'image/png', buffer: png(60, 80, [200, 30, 30]) }));
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#TXTEMAILPESSOAL').waitFor();
        await lerCortes('endereco');
        assert.notEqual(daPessoa('select md5(foto) from pessoas_fotos where idPessoa = $PESSOA'), fotoAntes);

        // The address with an area of his state.
        await aguardarResposta(page, () => page.selectOption('#CMBLOOKUPAREAGEOGRAFICA',
            { label: 'Região Metropolitana de Campinas' }));
        await page.locator('#TXTCOMPLEMENTO').fill('Apto 12');
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#TXTHABVALIDADE').waitFor();
        assert.equal(daPessoa("select a.nome || '|' || p.end_complemento from pessoas p join tabela_areasGeograficas a " +
            'on a.id = p.idAreaGeografica where p.id = $PESSOA'), 'Região Metropolitana de Campinas|Apto 12');

        // The documents.
        await lerCortes('documentos');
        await page.locator('#TXTCTPSNUMERO').fill('1234567');
        await page.locator('#TXTHABNUMERO').fill('99887766');
        await page.locator('#TXTHABCATEGORIA').fill('B');
        await digitarDatas(page, { TXTHABDATAEMISSAO: '10/03/2020', TXTHABVALIDADE: '10/03/2030', TXTHABDATAPRI: '10/03/2010' });
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#CMBGRAUPARENTESCO').waitFor();
        assert.equal(daPessoa("select coalesce(habilitacao_numero, '-') || '|' || coalesce(habilitacao_dataValidade::date::text, '-') || '|' || coalesce(habilitacao_dataPrimeira::date::text, '-') || '|' || coalesce(habilitacao_dataEmissao::date::text, '-') from pessoas " +
            'where id = $PESSOA'), '99887766|2030-03-10|2010-03-10|2020-03-10', alertas.join(' | '));

        // A dependant, added to the two stored; a parent younger than the candidate is refused and not listed.
        achados.dependentes = await violacoes(page);
        await lerCortes('dependentes');
        await page.locator('#TXTNOME').fill('Pai Menino');
        await page.selectOption('#CMBGRAUPARENTESCO', { label: '4 - Pais' });
        await digitarDatas(page, { TXTDATANASCIMENTO: '05/06/2015' });
        const recusa = aguardarMensagemCom(page, /Pai ou mãe deve ter nascido antes do titular/);
        await aguardarResposta(page, () => page.locator('#LNKADICIONAR').click());
        await recusa;
        assert.doesNotMatch(await page.locator('#DBGDEPENDENTES').innerText(), /Pai Menino/);
        await page.locator('#TXTNOME').fill('Clara Nova');
        await page.selectOption('#CMBGRAUPARENTESCO', { label: '1 - Filho(a)' });
        await digitarDatas(page, { TXTDATANASCIMENTO: '05/06/2022' });
        await aguardarResposta(page, () => page.locator('#LNKADICIONAR').click());
        assert.match(await page.locator('#DBGDEPENDENTES').innerText(), /Clara Nova/, alertas.join(' | '));
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        await page.locator('#CMBLOOKUPBANCOS').waitFor();
        assert.equal(daPessoa('select count(*) from pessoas_dependentes where idPessoa = $PESSOA'), '3');

        // A pensioner paid through an agency of the bank chosen.
        await lerCortes('pensionistas');
        assert.deepEqual(cortes, { dadosPessoais: [], endereco: [], documentos: [], dependentes: [], pensionistas: [] });
        await page.locator('#TXTNOME').fill('Joana Pensionista');
        await aguardarResposta(page, () => page.selectOption('#CMBLOOKUPBANCOS', { label: 'Banco Bradesco' }));
        await page.selectOption('#CMBLOOKUPAGENCIAS', { label: 'Cambuí' });
        await page.locator('#TXTCONTACORRENTE').fill('55443');
        await aguardarResposta(page, () => page.locator('#LNKADICIONAR').click());
        assert.match(await page.locator('#DBGPENSIONISTAS').innerText(), /Joana Pensionista/);

        // "Concluir": written, the checklist mailed to the responsible of his process, and the alert that says so.
        const alerta = aguardarMensagemCom(page, /Seu cadastro foi complementado com sucesso/);
        await aguardarResposta(page, () => page.locator('#LNKCONTINUAR').click());
        assert.equal(await alerta, 'Seu cadastro foi complementado com sucesso e um email foi enviado ao responsável');
        const [paraEmpresa, pessoal] = daPessoa("select r.emailEmpresa || '|' || r.email from pessoas r join " +
            'sel_processos s on s.idPessoaResponsavel = r.id join pessoas c on c.idProcessoSelecao = s.id where ' +
            'c.id = $PESSOA').split('|');
        const email = await smtp.aguardar((m) => cabecalho(m.dados, 'Subject') === 'Quorinax - Complemento de cadastro');
        assert.deepEqual(email.rcptTo, [`<${paraEmpresa}>`]);
        assert.equal(email.mailFrom, `<${pessoal}>`);
        assert.match(textoBase64(email.dados), /^Complemento de cadastro\r?\n\r?\nO candidato .+ complementou o cadastro/);
        assert.equal(daPessoa("select b.nome || '|' || a.nome || '|' || f.contaCorrente_Numero from func_pensionistas f " +
            "join agencias a on a.id = f.idAgencia join bancos b on b.codigo = a.codBanco where f.nome = " +
            "'Joana Pensionista'"), 'Banco Bradesco|Cambuí|55443');
        assert.deepEqual(achados, { dadosPessoais: [], dependentes: [] });
        await fechar();
    });
});
