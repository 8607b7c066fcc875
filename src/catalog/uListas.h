/*
 * Declares free functions with one calling pattern: the caller passes a TStrings by reference, the
 * function writes entries into it, and the result is found only in that list, since each returns
 * void. Because the list is the only thing the caller shares with them, consecutive calls on one
 * list add up, except for the functions marked as emptying it or as filling only an empty one.
 * Some lists depend on more than their arguments (a database table, the process's catalogue or the
 * company regime), so that source must be ready before the call. Where the options vary, an
 * overload takes the extra parameter and the one-argument form stays separate.
 */
#pragma once
// The value lists: each turns one coded domain into (code, description) entries of a TStrings, one TItem per option.
// The catalogue attaches the one-argument forms to coded columns; pages fill combo boxes, grids and report parameters
// with whichever form they need.
//
// Every list appends to what the list already holds (the few that clear it first say so), creates one TItem per
// option and keeps no reference to the list or its items: the items belong to the caller, who frees them with
// freeListItems before clearing or dropping the list. Codes are exact texts: leading zeros, padding blanks and case
// are part of the stored value.
#include <string>
#include <vector>

// A forward declaration is enough here because lists are only passed by reference. Code that
// creates a list or reads its entries has to include TStrings.h itself.
class TStrings;

// The state of an asynchronous process of the API edition, in ordinal order.
enum class TTuvexProcessStatus
{
    // Ordinals run from 0 here to 5 at psInterrupted, as no value is given explicitly. A state
    // inserted in the middle shifts those after it, which breaks whatever relies on the ordinal
    // order; a new one belongs at the end.
    psQueued,
    psRunning,
    psCanceled,
    psFinished,
    psError,
    psInterrupted,
};

// General lists.
void putAtributos(TStrings& lista);
void putTipoContratoTrabalho(TStrings& lista);
void putSimNao(TStrings& lista);
// It has the same signature as putSimNao and put_eSocial_sim_nao, so the compiler does not notice
// when one is used for another. Choose by the exact codes the column stores, not by the
// descriptions.
void putSimNaoAlfa(TStrings& lista);
void putIndicadorProvimento(TStrings& lista);
void putTipoProvimento(TStrings& lista);
void putTipoProcessoSeletivo(TStrings& lista);
void putStatusProcessoSeletivo(TStrings& lista);
// Takes the same argument as putStatusProcessoSeletivo, and both are separate from
// putStatusProcessoSelet further down. With names this close, check which one a column or page
// really uses before changing its options.
void putStatusEtapaProcessoSeletivo(TStrings& lista);
void putTipoStatusPosicoes(TStrings& lista);
void putMovimentacao_Caracteristica(TStrings& lista);
void putEstabilidadeAPartir(TStrings& lista);
void putMovimentacao_PerdaFeriasPrazoForma(TStrings& lista);
void putTipoIntegracaoOnline(TStrings& lista);
void putMovimentacao_PerdaFeriasContagem(TStrings& lista);
void putStatusCandidato(TStrings& lista);
void putStatusCandidatoProcesso(TStrings& lista);
void putNivelCurso(TStrings& lista);
void putTipoCompetencia(TStrings& lista);
void putObrigatoriedade(TStrings& lista);
void putNivelIdioma(TStrings& lista);
void putMeses(TStrings& lista);
// An overload rather than a default argument, so the bare name putMeses stands for two functions.
// Assigning it to a void (*)(TStrings&) picks the one-argument form, but passing it to a template
// or to std::function does not compile without a cast or a lambda. The same holds for the other
// overloaded names below.
void putMeses(TStrings& lista, bool vazio);
// There is no one-argument form, so it can be attached where only a list is passed only through a
// lambda that fixes the flag. Codes are compared as exact texts: a stored "1" does not match an
// option coded "01".
void putMesesZero(TStrings& lista, bool zeroEsquerda);
void putStatusCronograma(TStrings& lista);
void putMesesCompetencia13(TStrings& lista);
void putEscolaridadesCaged(TStrings& lista);
// Kept apart from putEscolaridadesCaged and put_eSocial_grau_instrucao. A code taken from one of
// these lists must not be looked up in another on the assumption that it names the same option.
void putEscolaridadesSagres(TStrings& lista);
// Read from table tabela_paises: a failing query raises its error, leaving the rows not yet read out.
void putNacionalidades(TStrings& lista);
// The note about the query above covers putNacionalidades alone. That function receives no
// connection, so it depends on one being available from outside its arguments, and a caller that
// catches its error must not treat the list as complete.
void putFatorRh(TStrings& lista);
void putTipoSanguineo(TStrings& lista);
void putGrauParentesco(TStrings& lista);
void putGrauParentescoPensionista(TStrings& lista);
void putEstadoCivil(TStrings& lista);
void putEstados(TStrings& lista);
// A caller that wants the blank entry under its own control can use the one-argument form and
// adicionarBranco. As lists append, the order of the two calls decides whether the blank comes
// first or last.
void putEstados(TStrings& lista, bool branco);
void putSexos(TStrings& lista);
void putRacasCores(TStrings& lista);
// By the company regime (getRegimeEmpresa).
void putTipoPessoa(TStrings& lista);
// The company regime note belongs to putTipoPessoa only. Entries made by that function should not
// be kept for use after the regime changes, because the same call may then give other options.
void putTipo_PessoaGPE(TStrings& lista);
void PutPublicoAlvoRPPS(TStrings& lista);
void putNaturezaPlanoContas(TStrings& lista);
void putStatus(TStrings& lista);
// Take care when adding a bool overload to this name: a string literal such as putStatus(lista,
// "X") would then bind to bool, since pointer to bool is a standard conversion and is preferred
// over building a std::string. The call would still compile and silently choose the wrong form.
void putStatus(TStrings& lista, const std::string& tipo);
void putTiposFaixas(TStrings& lista);
// Not the same function as PutTipoAvaliacao in the health and safety group. Names differ in C++
// even by case alone, so the mix of put and Put in this header has to be copied exactly.
void putTipoAvaliacoes(TStrings& lista);
void putClassificacaoTributaria(TStrings& lista);
void putIndCooperativa(TStrings& lista);
void PutSituacaoEspecialCNPJ(TStrings& lista);
void putLeiMinisterioIsencao(TStrings& lista);
void putTipoContaFgts(TStrings& lista);
void PutTipoLotacao(TStrings& lista);
void putInscricaoESocial(TStrings& lista);
// The flag has no default value. A call without it runs the one-argument overload, which is a
// function of its own, so a change to one form has to be checked against the other.
void putInscricaoESocial(TStrings& lista, bool permitirBranco);
void putInscricaoESocialCheck(TStrings& lista);
void PutTipoCEI(TStrings& lista);
void PutTomadorObra(TStrings& lista);
void putStatusRespostaAvaliacao(TStrings& lista);
void putTipoPerguntas(TStrings& lista);
void putStatusAvaliacoesDesempenho(TStrings& lista);
void putFormaCalculoResultadoFinal(TStrings& lista);
void putFormaCalculoIndividual(TStrings& lista);
void putFormaIdentificacao(TStrings& lista);
void putSituacoesQuestionario(TStrings& lista);
void putModelosQuestionario(TStrings& lista);
void putStatusMeta(TStrings& lista);
void putAbrangencia(TStrings& lista);
void putTiposJornada(TStrings& lista);
void putTiposIntervalo(TStrings& lista);
// The flag must be given in each call. Whatever text an entry shows, read the chosen code from its
// TItem: an entry's text may be "1 - Sim" while the stored code is "1".
void putSistemaPontoEletronico(TStrings& lista, bool exibeCodigo);
void putSistemaPontoEletronicoCheck(TStrings& lista);
void putPaises(TStrings& lista);
// Read from table tipo_logradouro.
void putTiposLogradouros(TStrings& lista, bool exibeCodigo);
// From here on the lists no longer carry the table note above, which belongs to
// putTiposLogradouros. That one gets its options at run time, so a row changed in tipo_logradouro
// shows only in lists filled afterwards.
void PutAcumulacaoCargo(TStrings& lista);
void PutContagemTempoEspecialCargo(TStrings& lista);
void PutSituacaoGeradaLeiCargo(TStrings& lista);
void PutAtividadeLaboral(TStrings& lista);
void PutEsferaHierarquia(TStrings& lista);
void PutPoderHierarquia(TStrings& lista);
void PutEntidadeHierarquia(TStrings& lista);
void putTipoRegimeTrabalho(TStrings& lista);
void putTipoRespostaAvaliacao(TStrings& lista);
void putTipoRemuneracaoBeneficio(TStrings& lista);
void putDeficienciaAlfa(TStrings& lista);
void putTipoAnotacao(TStrings& lista);
void putTipoExposicaoFRisco(TStrings& lista);
void putSituacaoCipa(TStrings& lista);
void putConceitoNota(TStrings& lista);
void putAutenticacaoModo(TStrings& lista);
void putFormaProgresso(TStrings& lista);
void putTipoProgresso(TStrings& lista);
void putStatusQuadro(TStrings& lista);
void putTipoTabela(TStrings& lista);
void putTipoSalario(TStrings& lista);
void putTipoValidade(TStrings& lista);
void putTipoFerias(TStrings& lista);
void putStatusNumerico(TStrings& lista);
void putTipoRetornoFormula(TStrings& lista);
void putTipoAnotacaoCompleta(TStrings& lista);
void putAbrangenciaEvento(TStrings& lista);
void putCalculoMovimentacao(TStrings& lista);
void putOrigemCentroCusto(TStrings& lista);
void putPrioridadeFornecedor(TStrings& lista);
void putDescVTPorUso(TStrings& lista);
void putBaseProcessoVale(TStrings& lista);
void putDescVT_VR_PorPedido(TStrings& lista);
void putProvisao13(TStrings& lista);
void putAbrangenciaPessoa(TStrings& lista);
void putTipoReajuste(TStrings& lista);
void putTipoReajusteLote(TStrings& lista);
void putTipoCompetenciaPrev(TStrings& lista);
void putMarcadoDesmarcado(TStrings& lista);
void putTipoDesconto(TStrings& lista);
void putOrigemReceita(TStrings& lista);
void putTipoIndicador(TStrings& lista);
void putAcessoDefault(TStrings& lista);
void putTipoHorario(TStrings& lista);
void putTipoLayout(TStrings& lista);
void putTipoLayoutRegistro(TStrings& lista);
void putFormatoLayoutRegistro(TStrings& lista);
void putAlinhamentoLayoutRegistro(TStrings& lista);
void putTipoSequencialLayoutRegistro(TStrings& lista);
void putTipoTotalizadorLayoutRegistro(TStrings& lista);
void putTipoGeracao(TStrings& lista);
void putDirecionamento(TStrings& lista);
void putTipoExposicaoCompleta(TStrings& lista);
void putCodDoencas(TStrings& lista);
void putLocalHorario(TStrings& lista);
void putTipoHorarioContrato(TStrings& lista);
void putAtitude(TStrings& lista);
void putJulgamento(TStrings& lista);
void putPercepcao(TStrings& lista);
void putEstilovida(TStrings& lista);
void putDadosListaRamais(TStrings& lista);
void putPublica(TStrings& lista);
void putPrioridadeAlfa(TStrings& lista);
// Three similar names share one signature: this one, putTipoExposicaoCompleta and
// putTipoExposicaoFRisco. Swapping them compiles, so the codes the column holds must settle which
// is right.
void putTipoExposicao(TStrings& lista);
void putGraduacaoRisco(TStrings& lista);
void putFormaLimiteHora(TStrings& lista);
void putFormaEnvio(TStrings& lista);
void putTipoEscala(TStrings& lista);
void putCarencia(TStrings& lista);
void putLocalizacaoAlfa(TStrings& lista);
void putReceberRemuderacao(TStrings& lista);
void putTipoClassificacaoSalarial(TStrings& lista);
void putRestricaoRBA(TStrings& lista);
void putDiasSemanaCompleto(TStrings& lista);
// From the process's catalogue.
void putTabelasControladas(TStrings& lista);
// Appending to a constant domain resumes here. What putTabelasControladas adds depends on the
// catalogue in place when it is called, so that catalogue has to be built first.
void putTipoCampo(TStrings& lista);
void putTipoConceito(TStrings& lista);
void putFormaIngressaoCompleta(TStrings& lista);
void putTipoAposentadoria(TStrings& lista);
void putTipoPensionista(TStrings& lista);
void putOpcoesCentroCusto(TStrings& lista);
void putReferencia(TStrings& lista);
void putIncidencias(TStrings& lista);
void putIncidenciasIrrf(TStrings& lista);
void putIncidenciasFGTS(TStrings& lista);
void putIncidenciaCS(TStrings& lista);
void putTipoGeracaoCentroCusto(TStrings& lista);
void putTipoGeracaoContaAuxiliar(TStrings& lista);
void putDataFerias(TStrings& lista);
void putDataRescisao(TStrings& lista);
void putDataDARF(TStrings& lista);
void putDataGuiaSindical(TStrings& lista);
void putDataRPA(TStrings& lista);
void putDataGPS(TStrings& lista);
void putDataGRRF(TStrings& lista);
void putCampoReferencia(TStrings& lista);
// Empties the list first.
void putCodigosTipoMovimento(TStrings& lista);
// Appends, unlike putCodigosTipoMovimento just above. Entries put in the list before that one are
// gone after it, so when both fill one list it has to be called first.
void putTipoContrib(TStrings& lista);
void putCategoriaVersaoMovFinanceiro(TStrings& lista);
void putTipoInscricaoEntidade(TStrings& lista);
void putCampoContaAux(TStrings& lista);
void putAmbienteControlador(TStrings& lista);

// Payroll.
void putCalculosFixos(TStrings& lista);
void putCalculosValeEmprestimo(TStrings& lista);
void putCalculosEspecificos(TStrings& lista);
// Empties the list first when `lLimparOpcoes`.
void putCalculosEspecificos(TStrings& lista, const std::string& tipoFolha, bool lLimparOpcoes);
// Only the three-argument putCalculosEspecificos above can empty the list. With its last argument
// false, entries from earlier calls stay, so one list can be built up over several payroll types;
// with true, only the last call's options remain.
void putCalculosPensionista(TStrings& lista);
void putTiposDARF(TStrings& lista);
void putTiposAtosIndisciplinares(TStrings& lista);
// Five pairs follow with one shape: a form that takes only the list, and one with eventoGrat. They
// differ by name alone, the last pair being spelled with a capital P, so a change to the options
// of one pair should be weighed for the other four.
void putPesquisaSalarioVariavelDecimo(TStrings& lista);
void putPesquisaSalarioVariavelDecimo(TStrings& lista, bool eventoGrat);
void putPesquisaSalarioVariavelFerias(TStrings& lista);
void putPesquisaSalarioVariavelFerias(TStrings& lista, bool eventoGrat);
void putPesquisaSalarioVariavel(TStrings& lista);
void putPesquisaSalarioVariavel(TStrings& lista, bool eventoGrat);
void putPesquisaSalarioVariavelSalarioMaternidade(TStrings& lista);
void putPesquisaSalarioVariavelSalarioMaternidade(TStrings& lista, bool eventoGrat);
void PutPesquisaSalarioVariavelAcidenteTrabalho(TStrings& lista);
void PutPesquisaSalarioVariavelAcidenteTrabalho(TStrings& lista, bool eventoGrat);
void putTiposPrecoValorSalarioVariavel(TStrings& lista);
void putTiposSalario(TStrings& lista);
void putCodigosRetencaoDirf(TStrings& lista);
void putTiposAdmissao(TStrings& lista);
// As with putStatus, a bool overload added here would capture calls that pass a string literal.
// The type is compared as text, so its case and padding matter as they do for codes.
void putTiposAdmissao(TStrings& lista, const std::string& tipoPessoa);
void putVinculosFuncionario(TStrings& lista);
void putVinculosDiretor(TStrings& lista);
void putVinculos(TStrings& lista);
void putOcorrencias(TStrings& lista);
void putCategoriasFuncionario(TStrings& lista);
void putTipoFolhaComplementar(TStrings& lista);
void putTodasCategorias(TStrings& lista);
void putOpcaoSimples(TStrings& lista);
void putOpcoesFolhaPagamento(TStrings& lista);
void putBaseInformativo(TStrings& lista);
void putTipoEvento(TStrings& lista);
void putOrigemIntegracaoFinanceira(TStrings& lista);
// The one-argument form is a separate function. A place attached to that form keeps its own choice
// about these entries, whatever other callers pass here.
void putOrigemIntegracaoFinanceira(TStrings& lista, bool incluirInformativos);
void putOrigemIntegracaoContabil(TStrings& lista);
void putRegimeFeriasPartidas(TStrings& lista);
void putTipoConta(TStrings& lista);
// Two bool parameters stand side by side, so swapped arguments compile without a warning. Name the
// values at the call, for instance through two local constants, rather than writing true, false.
void putSefipCodigoRecolhimento(TStrings& lista, bool tomador, bool emissaoGPS);
void putSefipCodigoRecolhimentoCheck(TStrings& lista);
void putSefipCodigoPagamento(TStrings& lista);
void putSefipOpcaoCentralizacao(TStrings& lista);
void putTipoCertidaoCivil(TStrings& lista);
void putTipoChaveSagres(TStrings& lista);
void putStatusPlanejamento(TStrings& lista);
void putAtoPessoal(TStrings& lista);
void PutTipoDependenciaPensionista(TStrings& lista);
void putInscricaoCPFCNPJ(TStrings& lista);
void putIndicadoresPrevidenciarios(TStrings& lista);
void putRescisoes_Avisos_Status(TStrings& lista);
void putRescisoes_Avisos_Iniciativas(TStrings& lista);
void putRescisoes_Avisos_Motivos_Cancelamento(TStrings& lista);
void putRescisoes_Avisos_Tipos(TStrings& lista);
void putRescisoes_Avisos_Reducoes(TStrings& lista);
void putProcessosFolha(TStrings& lista);
void putFormasLancamento(TStrings& lista);
void putHipoteseTrabTremp(TStrings& lista);
void putTipoIncContratoTemp(TStrings& lista);

// eSocial and fiscal returns.
void put_eSocial_sim_nao(TStrings& lista);
void Put_eSocial_tipo_processo_2(TStrings& lista);
void put_eSocial_tipo_CAEPF(TStrings& lista);
void put_eSocial_SubstPatrObra(TStrings& lista);
void put_eSocial_registro_ponto(TStrings& lista);
void Put_eSocial_contratacao_aprendiz(TStrings& lista);
void Put_eSocial_PCD(TStrings& lista);
void put_eSocial_indicativo_suspensao_exigibilidade(TStrings& lista);
void put_eSocial_natureza_atividade(TStrings& lista);
void put_eSocial_Indicativo_Numero_Fiscal(TStrings& lista);
void put_eSocial_indicativo_substituicao_patronal(TStrings& lista);
void put_eSocial_grau_instrucao(TStrings& lista);
void put_eSocial_tipo_regime_previdenciario(TStrings& lista);
void put_eSocial_tipo_admissao(TStrings& lista);
void put_eSocial_indicativo_admissao(TStrings& lista);
void put_eSocial_tipo_jornada_empregado(TStrings& lista);
void put_eSocial_motivo_alteracao_cargo_funcao(TStrings& lista);
void put_eSocial_tipo_acidente_transito(TStrings& lista);
void Put_eSocial_onus_cessao(TStrings& lista);
void Put_eSocial_onus_remuneracao(TStrings& lista);
void Put_eSocial_origem_alteracao(TStrings& lista);
void put_eSocial_Natureza_Estagio(TStrings& lista);
void put_eSocial_nivel_estagio(TStrings& lista);
void put_eSocial_tipo_contrato_tempoParcial(TStrings& lista);
void PutAdesaoEmpregador(TStrings& lista);
void putTipoInformacaoProtocolo(TStrings& lista);
void put_sped_controlador_status(TStrings& lista);
void put_sped_xml_operacao(TStrings& lista);
void put_indEscrituracao(TStrings& lista);
// The codes here go by the same rule of exact text: a code with leading zeros must be kept as a
// string from the list to the stored value, as a trip through an integer turns "01" into "1".
void put_eSocial_Categoria_Funcionario(TStrings& lista);

// Occupational health and safety.
void putTipoExameClinicoRelatorio(TStrings& lista);
void putSubTipoExameClinicoRelatorio(TStrings& lista);
void putBRPDH_PPP(TStrings& lista);
void putEmitentesCAT(TStrings& lista);
void putTipoCAT(TStrings& lista);
void putFiliacaoPrevidencia(TStrings& lista);
// Read from table epi_itens.
void putTipoUnidade(TStrings& lista);
void putTipoInscricaoFabricante(TStrings& lista);
void putStatusASO(TStrings& lista);
void putParecerASO(TStrings& lista);
void putTrabalhoAlturaASO(TStrings& lista);
void PutIntensidade(TStrings& lista);
void PutAvaliacaoPPRA(TStrings& lista);
void putTiposRiscos(TStrings& lista);
void putTiposRiscos(TStrings& lista, bool branco);
void putSituacoesSmt(TStrings& lista);
// The flag selects options for the same kind of column as the one-argument form, and both append.
// Calling one after the other on the same list leaves the entries of both, not a replacement.
void putSituacoesSmt(TStrings& lista, bool Candidato);
void putResultadoExame(TStrings& lista);
void putResultadoCompleto(TStrings& lista);
void putResultadoOrigem(TStrings& lista);
void putGrauRisco(TStrings& lista);
void putAmbienteTrabalhoPPRA(TStrings& lista);
void putUtilizacaoEPC(TStrings& lista);
// These two fill only an empty list.
void putTipoMembro(TStrings& lista);
// A blank entry counts as content: after adicionarBranco the list is no longer empty and nothing
// is added. The blank therefore has to be added after this call, where it comes last. A second
// call on a filled list changes nothing.
void putPosicao(TStrings& lista);
// Plain appending resumes here, so calling this twice on one list doubles its entries, which the
// two functions above do not do.
void putTiposAcidentes(TStrings& lista);
void putTiposLocalAcidente(TStrings& lista);
void putIniciativaCAT(TStrings& lista);
void putLateralidades(TStrings& lista);
void PutObservacoes(TStrings& lista);
void PutPrioridade(TStrings& lista);
void PutTipoAvaliacao(TStrings& lista);
void PutTipoVacina(TStrings& lista);
void PutClassificacaoVacina(TStrings& lista);
void PutLocalVacinacao(TStrings& lista);
void PutSituacaoVacinacao(TStrings& lista);
void putCodSefip(TStrings& lista);
void putAmbienteTipos(TStrings& lista);
void putAmbienteTiposInscricoes(TStrings& lista);

// Time clock.
// Both forms empty the list first.
void putIrregularidades(TStrings& lista);
// A blank or extra entry must be added after the call, since earlier entries are dropped.
// Positions do not give codes: in opcoesIrregularidades "11" stands last, after "30", and index 11
// holds "22". Read the code from the item.
void putIrregularidades(TStrings& lista, const std::vector<std::string>& filtrar);
// Appends again, so a list being reused has to be released with freeListItems and cleared by the
// caller first.
void putAcoes(TStrings& lista);
void putStatusBancoHoras(TStrings& lista);
void putTipoLimiteBH(TStrings& lista);
void putGruposBatimento(TStrings& lista);
void putTipoBatimento(TStrings& lista);

// Benefits, training, selection and the API edition's asynchronous processes.
void putTipoBeneficio(TStrings& lista);
void putTipoDescontoBeneficio(TStrings& lista);
void putTipoPedidoBen(TStrings& lista);
void putTipoHistoricoMovimentacao(TStrings& lista);
void putTipoContribuicao(TStrings& lista);
void putFaixaCompetenciaBeneficio(TStrings& lista);
void putStatusCursoInteresse(TStrings& lista);
void putStatusTreinamento(TStrings& lista);
void putOrigem(TStrings& lista);
// A different function from putStatusProcessoSeletivo in the general group, although only the end
// of the name differs.
void putStatusProcessoSelet(TStrings& lista);
void putRegimeContratacao(TStrings& lista);
// Codes are texts while TTuvexProcessStatus is a scoped enum, which does not convert by itself.
// Matching a state to an entry takes an explicit conversion; psFinished, for example, has the
// ordinal 3.
void PutStatusProcAsync(TStrings& lista);
void PutReinicioProcAsync(TStrings& lista);
