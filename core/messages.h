// Every text the program shows in a message box, in one table, named after its
// meaning. The texts are the program's own, byte for byte at each place (some
// messages are spelled differently at different places: each spelling has its
// own constant). Captions are here too.
#pragma once

namespace msg {

// Captions.
inline constexpr char16_t CaptionWarning[] = u"警告";
inline constexpr char16_t CaptionExit[] = u"退出";

// Plan files.
inline constexpr char16_t DamagedFile[] = u"文件格式不对或已被破坏！";

// Resources.
inline constexpr char16_t ResourceNumberNotDigits[] = u"的资源编号必须为数字！"; // after "number:name"

// Project calendar and time axis.
inline constexpr char16_t IndexOutOfRange[] = u"超过数组范围 ";

// Network plan and scheduling.
inline constexpr char16_t NetworkHasLoopPlain[] = u"网络图不能有回路";
// The drop of a drag that would close a loop says it with an ASCII "!".
inline constexpr char16_t NetworkHasLoopAscii[] = u"网络图不能有回路!";
inline constexpr char16_t CaptionHint[] = u"提示";
inline constexpr char16_t StartNotAfter[] = u"的开始时间不能大于";
inline constexpr char16_t StartNotBefore[] = u"的开始时间不能小于";
inline constexpr char16_t AuxiliaryNeedsOtherPath[] = u"辅助工作的前后节点间必须还有其它工作，该工作不能设为辅助工作！";
inline constexpr char16_t AuxiliaryTurnedReal[] = u"辅助工作的前后节点间必须还有其它工作，自动转为实工作！";
inline constexpr char16_t NotAMilestone[] = u"此工作不能作为里程碑！";
// The Gantt outline's raise and lower.
inline constexpr char16_t AskRaiseTopLevel[] = u"不能升级位于顶层的工作，是否继续?";
inline constexpr char16_t AskCutLinks[] = u"选择的工作存在前后连接关系，继续将会断开，是否继续?";

} // namespace msg

// Plan files of the oldest layout whose display settings only the property
// dialog can read.
namespace msg {
} // namespace msg

// The Gantt chart's rows.
namespace msg {
inline constexpr char16_t WorkListNotFound[] = u"没有发现工作列表！";
} // namespace msg

// Application shell: start-up, temporary copy.
namespace msg {
inline constexpr char16_t TempCopySaveFailed[] = u"保存临时文件出错！";
inline constexpr char16_t AlreadyRunning[] = u"该程序已经运行！";
inline constexpr char16_t RecoverTempCopy[] = u"是否恢复上次非正常退出自动备份的文件?";
} // namespace msg

// Printer.
namespace msg {
inline constexpr char16_t NoPrinterInstalled[] = u"未安装打印机！";
inline constexpr char16_t ChoosePrinterAgain[] = u"请重新选择或设置打印机！";
// The pages cannot hold anything: the margins take the whole paper.
inline constexpr char16_t NoRoomBetweenMargins[] = u"页边距超出纸张范围，请重新设置打印页边距！";
// A page could not be printed; the job is cancelled.
inline constexpr char16_t PrintJobFailed[] = u"打印出错，已取消本次打印！";
} // namespace msg

// Annotations.
namespace msg {
inline constexpr char16_t ConfirmDeleteAnnotation[] = u"真的要删除该标注吗?";
} // namespace msg

// Document window: the close question ("是否保存" + the window's caption + "?").
namespace msg {
inline constexpr char16_t AskSaveBefore[] = u"是否保存";
} // namespace msg

// The main window's documents and output.
namespace msg {
inline constexpr char16_t CannotOpenFile[] = u"不能打开此文件!";
inline constexpr char16_t SaveFileFailed[] = u"保存文件出错！"; // then the file's path
inline constexpr char16_t PictureExtensionRefused[] = u"图片文件的扩展名只能是wmf、emf、bmp或jpg！";
inline constexpr char16_t ManualMissing[] = u"找不到帮助文件！";     // then the file's path
inline constexpr char16_t ManualNotOpened[] = u"无法打开帮助文件！"; // then the file's path
} // namespace msg

// Painting and output of the plan.
namespace msg {
// The loop message with the full-width exclamation mark.
inline constexpr char16_t NetworkHasLoopFullWidth[] = u"网络图不能有回路！";
} // namespace msg

// The network checks of the document window's pop-up menu.
namespace msg {
inline constexpr char16_t SingleStartNode[] = u"检查已完成，该网络图为单起点!";
inline constexpr char16_t SingleEndNode[] = u"检查已完成，该网络图为单终点!";
// "该网络图有" + the count + the rest of the question.
inline constexpr char16_t NetworkHas[] = u"该网络图有";
inline constexpr char16_t AskMergeStartNodes[] = u"个起点,是否合为单起点？";
inline constexpr char16_t AskMergeEndNodes[] = u"个终点,是否合为单终点？";
inline constexpr char16_t NoOverlappingWorkLines[] = u"检查已完成，工作线无重叠!";
inline constexpr char16_t AskRepairOverlap[] = u"工作线有重叠，是否修复！";
inline constexpr char16_t NoRedundantRelations[] = u"检查已完成，无多余逻辑关系!";
inline constexpr char16_t AskRepairRedundantRelation[] = u"有多余逻辑关系，是否修复！";
} // namespace msg

// The input controls of the dialogs.
namespace msg {
// A numeric edit left with a text that is no number.
inline constexpr char16_t EnterNumber[] = u"请输入数字！";
// The annotation dialog's frame width given a text that is no number.
inline constexpr char16_t EnterOneNumberMark[] = u"请输入一个数字！";
} // namespace msg

// The work resource grid, the resource editing form and the custom information titles.
namespace msg {
inline constexpr char16_t DuplicateResource[] = u"编辑的资源重复！";
// "真的要删除当前行，资源为‘" + the name + "'吗？": the quotes differ, as always shown.
inline constexpr char16_t AskDeleteResourceRow[] = u"真的要删除当前行，资源为‘";
inline constexpr char16_t AskDeleteResourceRowEnd[] = u"'吗？";
inline constexpr char16_t AskSaveEditedResources[] = u"当前编辑的资源已被修改，是否保存?";
// "真的要删除“" + the title + the rest.
inline constexpr char16_t AskDeleteCustomInfo[] = u"真的要删除“";
inline constexpr char16_t AskDeleteCustomInfoEnd[] = u"”吗？所有工作中该信息都会被删除！";
} // namespace msg

// The property and work information dialogs.
namespace msg {
// A number field is empty, no number or out of range (the property dialog
// refuses OK, the work information dialog keeps its value).
inline constexpr char16_t EnterOneNumber[] = u"请输入一个数字";
// A number field given a text that is not all digits.
inline constexpr char16_t EnterOneInteger[] = u"请输入一个整数";
// The resource graph page.
inline constexpr char16_t ChooseResourceToDraw[] = u"请选择要画的资源！";
inline constexpr char16_t ResourceAlreadyAdded[] = u"该资源已加入！";
inline constexpr char16_t ChooseResourceToDelete[] = u"请先选择要删除的资源！";
} // namespace msg

// The rest-day, ruler-scale and bar-style dialogs.
namespace msg {
inline constexpr char16_t BadTimeInput[] = u"输入的时间有误！";
inline constexpr char16_t ChooseRestDateFirst[] = u"请先选择要删除的时间！";
inline constexpr char16_t EndAfterStart[] = u"结束时间要大于开始时间！";
inline constexpr char16_t ChooseRangeFirst[] = u"请先选择一组时间！";
inline constexpr char16_t AskDelete[] = u"真的要删除吗?";
// "真的要交换“" + the first name + "”", a carriage return, "与“" + the second name + "”吗?".
inline constexpr char16_t AskSwap[] = u"真的要交换“";
inline constexpr char16_t AskSwapWith[] = u"”\r与“";
inline constexpr char16_t AskSwapEnd[] = u"”吗?";
// "真的要替换“" + the work's name + "”吗?".
inline constexpr char16_t AskReplace[] = u"真的要替换“";
inline constexpr char16_t AskReplaceEnd[] = u"”吗?";
} // namespace msg

// The work information dialog.
namespace msg {
inline constexpr char16_t CompletionAbove100[] = u"完成率不能大于100！";
inline constexpr char16_t FinishBeforeStart[] = u"完成时间不能小于开始时间！";
inline constexpr char16_t DurationEmpty[] = u"持续时间不能为空！";
inline constexpr char16_t MilestoneInEmptyPlan[] = u"不能在空的计划中添加里程碑！";
inline constexpr char16_t MilestoneEndNotFree[] = u"添加里程碑的后节点需悬空！";
inline constexpr char16_t MilestoneNotBesideWork[] = u"不能添加里程碑！";
} // namespace msg

// Budget import.
namespace msg {
inline constexpr char16_t CannotReadDatabase[] = u"不能读取该数据库！";
inline constexpr char16_t BudgetReadDone[] = u"数据读入完成！";
} // namespace msg

// The child-work tool.
namespace msg {
inline constexpr char16_t CannotAddChildWork[] = u"该工作不能添加子工作!";
} // namespace msg

// Grouping works.
namespace msg {
inline constexpr char16_t NoSelectedWorks[] = u"没有发现选择的工作！";
} // namespace msg

// Flow lines.
namespace msg {
inline constexpr char16_t CannotMakeFlowLine[] = u"不能生成流水！";
inline constexpr char16_t EnterPositiveInteger[] = u"请输入正整数！";
} // namespace msg

// Splitting works.
namespace msg {
inline constexpr char16_t SplitHasChildPlan[] = u"该工作含有子工作，不能分段!";
inline constexpr char16_t SplitFirstPartZero[] = u"前段工作时间不能为0!";
inline constexpr char16_t SplitSecondPartZero[] = u"后段工作时间不能为0!";
} // namespace msg

// Linking Gantt bars.
namespace msg {
inline constexpr char16_t LinkExists[] = u"逻辑关系已存在！";
} // namespace msg

// Custom resources and the resource usage plan.
namespace msg {
inline constexpr char16_t ResourceNumberEmpty[] = u"资源编号不能为空!";
inline constexpr char16_t ResourceNumberUsedByWork[] = u"该资源编号已被工作资源使用!";
inline constexpr char16_t StartBeforeEnd[] = u"开始时间需小于结束时间！";
inline constexpr char16_t SpanOutsideProject[] = u"所选时间不在工程工期内！";
inline constexpr char16_t ChooseResourceToShow[] = u"选择要显示的资源！";
inline constexpr char16_t ExcelNotStarted[] = u"启动 Excel 出错, 可能是没有安装Excel！";
} // namespace msg
