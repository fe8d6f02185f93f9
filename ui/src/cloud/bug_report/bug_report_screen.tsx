import { ArrowLeft, Bug, ChevronDown, ClipboardCopy, Send } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { CloudGates } from '../../common/cloud/cloud_gates';
import { CloudPage } from '../../common/cloud/cloud_page';
import { useCloud } from '../../common/cloud/cloud_context';
import { private_link_address } from '../../common/cloud/host_adapter';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { openable_link } from '../../common/openable_link';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { EmptyState } from '../../common/ui/empty_state';
import { Field, Input, Textarea } from '../../common/ui/field';
import { Menu, MenuContent, MenuItem, MenuSeparator, MenuTrigger } from '../../common/ui/menu';
import { Segmented } from '../../common/ui/segmented';
import { Select } from '../../common/ui/select';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { useNavigate } from '../../desktop/router/router_context';
import { AgentPromptMenu } from './agent_prompt_menu';
import { AiDraftButton } from './ai_draft_button';
import { DiscussionCard } from './discussion_card';
import { LogsViewer } from './logs_viewer';
import { activity_lines } from './report_activity';
import { DeleteReportButton, FormatSwitch } from './report_manage';
import { read_report_page, save_args, STATUS_LABELS, type ReportPage } from './report_page_model';
import { ReportLinkButton, ShareLinksButton } from './report_sharing';
import { current_step, StepsEditor, type EditedStep } from './report_steps';
import { environment_rows, environment_text, markdown_issue, speed_hint, suggest_steps } from './report_text';
import { Timeline } from './report_timeline';
import { useReportLogs } from './use_report_logs';
import { useStepShots } from './use_step_shots';

const SPEEDS = [1, 1.25, 1.5, 2] as const;
const NO_SUGGESTIONS = "No clicks or navigations to suggest steps from. Add steps at the player's time instead.";

function Report({ page, startSeconds }: { readonly page: ReportPage; readonly startSeconds: number }) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const video = useRef<HTMLVideoElement>(null);
  const [playheadMs, setPlayhead] = useState(Math.min(startSeconds * 1000, page.video?.durationMs ?? 0));
  const [title, setTitle] = useState(page.title);
  const [values, setValues] = useState<Record<string, string>>({ ...page.fields });
  const [steps, setSteps] = useState<EditedStep[]>(() => page.steps.map((s) => ({ ...s, newShot: false })));
  const [dirty, setDirty] = useState(false);
  const [speed, setSpeed] = useState(1);
  const [selectedStep, setSelectedStep] = useState<number | null>(null);
  const navigate = useNavigate();
  // The activity's ages are read when the report draws; a new copy of it draws them again.
  const now = Date.now();
  // A fresh copy from the backend (another member's save, an AI draft) replaces the editor's
  // contents while nothing here is unsaved.
  useEffect(() => {
    if (dirty) return;
    setTitle(page.title);
    setValues({ ...page.fields });
    setSteps(page.steps.map((s) => ({ ...s, newShot: false })));
    // Only a new copy of the report is a reason to reload; a save clearing `dirty` is not.
  }, [page]);
  const shotsWaiting = useStepShots(page, dirty, client, host);
  const logs = useReportLogs(page.eventsUrl);
  const shown = logs?.ok === true ? logs.logs : null;
  // What is drawn from the whole log waits for the whole file.
  const loaded = logs?.ok === true && logs.complete ? logs.logs : null;
  const environment = useMemo(() => environment_rows(loaded, page.guest, page.video), [loaded, page.guest, page.video]);
  const seek = (ms: number) => {
    setPlayhead(ms);
    if (video.current !== null) video.current.currentTime = ms / 1000;
  };
  const edit = (change: () => void) => {
    change();
    setDirty(true);
  };
  const save = (ready: boolean) =>
    runner.run(
      () => client.mutation('bugReports:save', { ...save_args(page, title, values, steps), ...(ready ? { status: 'ready' } : {}) }).then(() => setDirty(false)),
      ready ? 'Report marked ready' : 'Report saved',
      () => "The report couldn't be saved.",
    );
  const videoLink = (seconds: number) =>
    private_link_address(host, page.publicId === null ? `/bug-reports/${encodeURIComponent(page.reportId)}?t=${seconds}` : `/b/${encodeURIComponent(page.publicId)}?t=${seconds}`);
  const copyMarkdown = () =>
    host
      .copyText(
        markdown_issue({
          title,
          sections: page.sections,
          fields: values,
          steps,
          environment,
          diagnostics: page.counts === null ? null : { counts: page.counts, highlights: page.highlights },
          videoLink,
        }),
      )
      .then(
        () => toast.success('Report copied as Markdown'),
        () => toast.error("Couldn't copy."),
      );
  const suggest = () => {
    const found = suggest_steps(loaded, page.video?.durationMs ?? Number.MAX_SAFE_INTEGER, page.transcript.kind === 'segments' ? page.transcript.segments : []);
    if (found.length === 0) return void toast(NO_SUGGESTIONS);
    edit(() => setSteps(found.map((s) => ({ text: s.text, tMs: s.tMs, screenshotAtMs: s.tMs, screenshotStorageId: null, screenshotUrl: null, click: s.click ?? null, newShot: true }))));
  };
  return (
    <div className="flex flex-col gap-5">
      <div className="flex flex-col gap-3">
        <div className="flex items-center gap-2 text-sm text-fg-subtle">
          <Badge tone={page.status === 'ready' ? 'success' : 'warning'}>{STATUS_LABELS[page.status]}</Badge>
          <span className="truncate">
            {page.formatName}
            {page.draftedBy === null ? '' : ` · drafted by ${page.draftedBy === 'ai' ? 'AI' : page.draftedBy === 'agent' ? 'an agent' : 'a person'}`} ·{' '}
            {page.visibility === 'link' ? 'Anyone with the link' : 'Library only'}
          </span>
          {shotsWaiting > 0 && (
            <span className="flex shrink-0 items-center gap-1.5 text-xs" data-shots-waiting>
              <Spinner size="xs" />
              {shotsWaiting} {shotsWaiting === 1 ? 'screenshot' : 'screenshots'}
            </span>
          )}
          {page.canEdit && (
            <div className="ml-auto flex shrink-0 gap-2">
              <Button size="sm" disabled={!dirty || runner.busy} onClick={() => void save(false)}>
                Save
              </Button>
              <Button size="sm" variant="primary" disabled={runner.busy} onClick={() => void save(true)}>
                Mark ready
              </Button>
            </div>
          )}
        </div>
        <ul className="flex flex-col gap-0.5 text-xs text-fg-subtle" data-activity>
          {activity_lines(page, now).map((line, i) => (
            <li key={i}>{line}</li>
          ))}
        </ul>
        <div className="flex flex-wrap items-center gap-2" role="toolbar" aria-label="Report">
          <ReportLinkButton page={page} />
          <ShareLinksButton page={page} />
          {page.video !== null && <AgentPromptMenu reportId={page.reportId} videoId={page.video.id} />}
          <Menu>
            <MenuTrigger asChild>
              <Button size="sm">
                <Send />
                Send to Linear
                <ChevronDown />
              </Button>
            </MenuTrigger>
            <MenuContent label="Send to Linear" align="start">
              <MenuItem icon={<ClipboardCopy />} onSelect={() => void copyMarkdown()}>
                Copy as Markdown issue
              </MenuItem>
              <MenuSeparator />
              {['Linear', 'GitHub', 'Jira'].map((tracker) => (
                <MenuItem key={tracker} disabled trailing={<span className="text-2xs text-fg-faint">Coming soon</span>}>
                  {tracker}
                </MenuItem>
              ))}
            </MenuContent>
          </Menu>
          {page.canEdit && page.aiAvailable && (
            <AiDraftButton reportId={page.reportId} drafting={page.aiDrafting} hasUnsavedChanges={dirty} personEdited={page.personEdited} onDiscard={() => setDirty(false)} />
          )}
          {page.canEdit && (
            <span className="ml-auto">
              <DeleteReportButton reportId={page.reportId} onDeleted={() => navigate({ name: 'recordingLinks', query: 'tab=bug-reports' })} />
            </span>
          )}
        </div>
      </div>
      {page.aiError !== null && <p className="rounded-lg bg-danger-soft px-3 py-2 text-sm text-danger-soft-fg">{page.aiError}</p>}
      <div className="grid grid-cols-[minmax(0,3fr)_minmax(0,2fr)] gap-5">
        <div className="flex min-w-0 flex-col gap-3">
          {page.video?.url ? (
            <video
              ref={video}
              src={openable_link(page.video.url) ?? undefined}
              controls
              className="aspect-video w-full rounded-xl bg-black"
              onLoadedMetadata={(event) => (event.currentTarget.currentTime = playheadMs / 1000)}
              onTimeUpdate={(event) => setPlayhead(event.currentTarget.currentTime * 1000)}
            />
          ) : (
            <div className="flex aspect-video items-center justify-center rounded-xl bg-surface-sunken text-sm text-fg-subtle">The recording is not available.</div>
          )}
          {page.video !== null && page.video.url !== null && (
            <div className="flex items-center gap-3 text-xs text-fg-subtle">
              <Segmented
                label="Speed"
                wrap
                value={String(speed)}
                onChange={(value) => {
                  setSpeed(Number(value));
                  if (video.current !== null) video.current.playbackRate = Number(value);
                }}
                options={SPEEDS.map((s) => ({ value: String(s), label: `${s}×` }))}
              />
              <span className="tabular-nums">{speed_hint(page.video.durationMs, speed)}</span>
            </div>
          )}
          <Timeline
            page={page}
            steps={steps}
            logs={shown}
            playheadMs={playheadMs}
            onSeek={(ms) => {
              setSelectedStep(null);
              seek(ms);
            }}
          />
          {logs?.ok === false && <p className="text-sm text-danger">{logs.message}</p>}
          {shown !== null && <LogsViewer logs={shown} complete={loaded !== null} title={title} playheadMs={playheadMs} environment={environment} onSeek={seek} focusMs={selectedStep === null ? null : (steps[selectedStep]?.tMs ?? null)} />}
        </div>
        <div className="flex min-w-0 flex-col gap-5">
          <div className="flex flex-col gap-4 rounded-xl border border-line bg-surface p-4 shadow-xs">
            {page.canEdit && <FormatSwitch page={page} />}
            <Field label="Title">
              <Input value={title} disabled={!page.canEdit} onChange={(event) => edit(() => setTitle(event.target.value))} />
            </Field>
            {page.sections.map((section) =>
              section.kind === 'steps' ? (
                <StepsEditor
                  key={section.id}
                  label={section.label}
                  steps={steps}
                  canEdit={page.canEdit}
                  playheadMs={playheadMs}
                  canSuggest={shown === null || loaded !== null}
                  onSuggest={suggest}
                  onChange={(change) => edit(() => setSteps(change))}
                  currentIndex={selectedStep ?? current_step(steps, playheadMs)}
                  onSelect={(index) => {
                    setSelectedStep(index);
                    seek(steps[index]?.tMs ?? 0);
                  }}
                />
              ) : section.kind === 'select' ? (
                <Field key={section.id} label={section.label}>
                  <Select
                    disabled={!page.canEdit}
                    value={values[section.id] || '—'}
                    onValueChange={(value) => edit(() => setValues((v) => ({ ...v, [section.id]: value === '—' ? '' : value })))}
                    options={['—', ...section.options].map((o) => ({ value: o, label: o }))}
                  />
                </Field>
              ) : (
                <Field key={section.id} label={`${section.label}${section.required ? ' *' : ''}`} hint={section.hint ?? undefined}>
                  {section.kind === 'environment' && page.canEdit && environment.length > 0 && (
                    <Button size="xs" variant="ghost" className="self-start" onClick={() => edit(() => setValues((v) => ({ ...v, [section.id]: environment_text(environment) })))}>
                      Fill from device
                    </Button>
                  )}
                  {section.kind === 'short_text' ? (
                    <Input disabled={!page.canEdit} value={values[section.id] ?? ''} onChange={(event) => edit(() => setValues((v) => ({ ...v, [section.id]: event.target.value })))} />
                  ) : (
                    <Textarea
                      rows={section.kind === 'environment' ? 4 : 3}
                      disabled={!page.canEdit}
                      value={values[section.id] ?? ''}
                      onChange={(event) => edit(() => setValues((v) => ({ ...v, [section.id]: event.target.value })))}
                    />
                  )}
                </Field>
              ),
            )}
          </div>
          <DiscussionCard page={page} playheadMs={playheadMs} onSeek={seek} />
        </div>
      </div>
    </div>
  );
}

function ReportLoader({ reportId, startSeconds }: { readonly reportId: string; readonly startSeconds: number }) {
  const navigate = useNavigate();
  const answer = useBackendQuery('bugReports:get', { reportId });
  // One page per answer: the report's editor reloads from a new copy only.
  const page = useMemo(() => (answer === undefined ? null : read_report_page(answer)), [answer]);
  if (answer === undefined) return <p className="py-10 text-center text-sm text-fg-subtle">Loading…</p>;
  if (page === null) {
    return (
      <EmptyState
        boxed
        icon={<Bug />}
        title="Bug report not found"
        body="It may have been deleted, or it belongs to another workspace."
        action={<Button onClick={() => navigate({ name: 'recordingLinks', query: 'tab=bug-reports' })}>All bug reports</Button>}
      />
    );
  }
  return <Report key={page.reportId} page={page} startSeconds={startSeconds} />;
}

/** One bug report: its recording with errors and steps on a timeline, its sections, logs and exports. */
export function BugReportScreen({ reportId, query }: { readonly reportId: string; readonly query: string }) {
  const navigate = useNavigate();
  const t = Number(new URLSearchParams(query).get('t'));
  return (
    <CloudPage
      screen="bugReport"
      title="Bug report"
      description="A report sent through one of your recording links, with the page's logs."
      webPath={`/bug-reports/${encodeURIComponent(reportId)}${query === '' ? '' : `?${query}`}`}
    >
      <button type="button" className="mb-4 flex items-center gap-1.5 text-sm text-fg-subtle hover:text-fg" onClick={() => navigate({ name: 'recordingLinks', query: 'tab=bug-reports' })}>
        <ArrowLeft className="size-4" />
        All bug reports
      </button>
      <CloudGates
        reason="to see your recording links and bug reports"
        feature={{
          key: 'recordingLinks',
          strict: true,
          title: "Recording links aren't turned on for your Vantorix site",
          body: 'Whoever runs your Vantorix site can turn them on (NEXT_PUBLIC_FEATURE_RECORDING_LINKS).',
        }}
        what="this bug report"
      >
        <ReportLoader reportId={reportId} startSeconds={Number.isFinite(t) && t > 0 ? t : 0} />
      </CloudGates>
    </CloudPage>
  );
}
