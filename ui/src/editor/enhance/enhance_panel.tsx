import { CloudOff, Plus, RefreshCw, Trash2 } from 'lucide-react';
import { type FormEvent, type ReactNode, useState } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import type { ProjectEntry } from '../../common/project/project_entry';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { toast } from '../../common/ui/toast';
import { app_config } from '../../desktop/app_config';
import type { ClickItem } from '../../edit_model/state/edit_state_types';
import { SMART_FOCUS_STYLES, type SmartFocusStyle, smart_focus_applied, smart_focus_zooms } from '../../edit_model/zoom/smart_focus';
import type { ZoomEffect } from '../../edit_model/zoom/zoom_effects';
import { PanelFrame, PanelSection } from '../panels/panel_frame';
import { type EnhanceCloudState, INTERACTIVE_KINDS, type InteractiveKind, interactive_element, kind_name, LABEL_PROMPTS, site_host } from './enhance_model';
import { CaptionsSection, type CaptionsSectionProps } from './captions_section';
import { useEnhanceCloud } from './use_enhance_cloud';

export interface EnhancePanelProps {
  readonly project: ProjectEntry;
  readonly clicks: readonly ClickItem[];
  readonly durationMs: number;
  /** The playhead in the edited video's time, which the backend's times are in. */
  readonly editedPlayheadMs: () => number;
  readonly editedDurationMs: number;
  readonly onZoomEffects: (zooms: readonly ZoomEffect[]) => void;
  /** The caption track's part: the open edit and its track. */
  readonly captions: Omit<CaptionsSectionProps, 'project' | 'durationMs'>;
}

/** The enhance tool: Smart Focus here, and the features that work on the recording's copy on Vantorix. */
export function EnhancePanel(props: EnhancePanelProps) {
  const cloud = useEnhanceCloud(props.project);
  return (
    <PanelFrame title="Enhance" description="Captions, assisted edits, interactive video and tasks for this recording.">
      <CaptionsSection project={props.project} durationMs={props.durationMs} {...props.captions} />
      <SmartFocus {...props} />
      <PanelSection title="Interactive video">
        <p className="text-xs text-fg-subtle">Add chapters, hotspots, CTAs, and viewer polls.</p>
        {cloud.state.kind === 'ready' ? <Interactions {...props} cloud={cloud} /> : <CloudCard state={cloud.state} onRetry={cloud.reload} />}
      </PanelSection>
      {app_config.features.automaticTasks && (
        <PanelSection title="Tasks">{cloud.state.kind === 'ready' ? <Tasks {...props} cloud={cloud} /> : <CloudCard state={cloud.state} onRetry={cloud.reload} />}</PanelSection>
      )}
      <PanelSection title="Background publishing">
        <p className="text-xs text-fg-subtle">
          Background renders run on Vantorix's media worker from the website's edit. On this computer, <strong>Download</strong> and <strong>Publish</strong> render this edit here.
        </p>
      </PanelSection>
    </PanelFrame>
  );
}

function CloudCard({ state, onRetry }: { readonly state: EnhanceCloudState; readonly onRetry: () => void }) {
  const { settings, signIn } = useCloud();
  const host = site_host(settings?.webUrl ?? '');
  if (state.kind === 'loading') return <p className="text-xs text-fg-subtle">Checking Vantorix…</p>;
  const card = (title: string, body: ReactNode, action?: ReactNode) => (
    <div className="flex flex-col gap-1.5 rounded-lg border border-line bg-surface-sunken/40 p-3" data-enhance-card={state.kind}>
      <p className="flex items-center gap-1.5 text-sm font-medium text-fg">
        <CloudOff className="size-3.5 text-fg-subtle" aria-hidden />
        {title}
      </p>
      <p className="text-xs text-fg-subtle">{body}</p>
      {action}
    </div>
  );
  switch (state.kind) {
    case 'signedOut':
      return card('Sign in to Vantorix', `This works on the recording's copy on ${host}.`, <Button size="xs" className="self-start" onClick={signIn}>Sign in to Vantorix</Button>);
    case 'none':
      return card('Upload to Vantorix to use this', <>This works on the recording's copy on {host}. Use <strong>Share</strong> at the top right to upload it.</>);
    case 'otherSite':
      return card('Shared to another site', `This recording was shared to ${state.server}, not ${host}. Share it again here to use this.`);
    case 'error':
      return card(state.message, '', <Button size="xs" className="self-start" onClick={onRetry}><RefreshCw />Try again</Button>);
    default:
      return null;
  }
}

function SmartFocus({ clicks, durationMs, onZoomEffects }: EnhancePanelProps) {
  const [style, setStyle] = useState<SmartFocusStyle>('moderate');
  return (
    <PanelSection title="Smart Focus">
      <Segmented label="Smart Focus" value={style} onChange={setStyle} options={SMART_FOCUS_STYLES.map((one) => ({ value: one, label: `${one[0]!.toUpperCase()}${one.slice(1)}` }))} />
      <Button
        size="sm"
        disabled={clicks.length === 0}
        onClick={() => {
          onZoomEffects(smart_focus_zooms(clicks, style, durationMs));
          toast.success(smart_focus_applied(style));
        }}
      >
        Apply Smart Focus
      </Button>
      {clicks.length === 0 && <p className="text-xs text-fg-subtle">Add click markers on the Clicks timeline track first.</p>}
    </PanelSection>
  );
}

type Cloud = ReturnType<typeof useEnhanceCloud>;

function useCloudAction(cloud: Cloud) {
  const [busy, setBusy] = useState(false);
  const run = async (name: string, args: Record<string, unknown> | null, done: string | null, fallback: string) => {
    setBusy(true);
    try {
      const reply = await cloud.call(name, args);
      if (done !== null) toast.success(done);
      cloud.reload();
      return reply;
    } catch (error) {
      toast.error(error_text(error, fallback) || fallback);
      return undefined;
    } finally {
      setBusy(false);
    }
  };
  return { busy, run };
}

function Interactions({ cloud, editedPlayheadMs, editedDurationMs }: EnhancePanelProps & { readonly cloud: Cloud }) {
  const action = useCloudAction(cloud);
  const [kind, setKind] = useState<InteractiveKind>('chapter');
  const [label, setLabel] = useState('');
  const [extra, setExtra] = useState('');
  const lists = cloud.state.kind === 'ready' ? cloud.state.lists : null;
  const add = (event: FormEvent) => {
    event.preventDefault();
    if (label.trim() === '') return;
    const element = interactive_element(kind, label, kind === 'poll' && extra.trim() === '' ? 'Yes,No' : extra, editedPlayheadMs(), editedDurationMs);
    if (typeof element === 'string') return void toast.error(element);
    void action.run('saveInteractiveElement', element, `${kind_name(kind)} added`, 'Could not add interaction').then((reply) => reply !== undefined && (setLabel(''), setExtra('')));
  };
  return (
    <div className="flex flex-col gap-2">
      <Segmented label="Kind" value={kind} onChange={setKind} options={INTERACTIVE_KINDS.map((one) => ({ value: one, label: kind_name(one) }))} />
      <form onSubmit={add} className="flex flex-col gap-2" data-interaction-form>
        <Field label={LABEL_PROMPTS[kind]}>
          <Input value={label} onChange={(event) => setLabel(event.target.value)} />
        </Field>
        {(kind === 'cta' || kind === 'hotspot') && (
          <Field label="Destination URL (https://…)">
            <Input type="url" value={extra} onChange={(event) => setExtra(event.target.value)} />
          </Field>
        )}
        {kind === 'poll' && (
          <Field label="Comma-separated answers">
            <Input value={extra} placeholder="Yes,No" onChange={(event) => setExtra(event.target.value)} />
          </Field>
        )}
        <Button type="submit" size="sm" className="self-start" disabled={action.busy || label.trim() === ''}>
          <Plus />
          Add at playhead
        </Button>
      </form>
      {lists !== null && lists.interactions.length > 0 && (
        <ul className="flex flex-col divide-y divide-line rounded-md border border-line">
          {lists.interactions.map((one) => (
            <li key={one.id} className="flex items-center gap-2 px-2.5 py-1.5 text-xs" data-interaction={one.id}>
              <span className="min-w-0 flex-1 truncate text-fg">
                {one.kind}: {one.label}
              </span>
              <span className="text-fg-subtle">{one.actions} actions</span>
              <Button size="icon-xs" variant="ghost" aria-label={`Remove ${one.label}`} disabled={action.busy} onClick={() => void action.run('removeInteractiveElement', { elementId: one.id }, null, 'Could not remove interaction')}>
                <Trash2 />
              </Button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function Tasks({ cloud, editedPlayheadMs }: EnhancePanelProps & { readonly cloud: Cloud }) {
  const action = useCloudAction(cloud);
  const [title, setTitle] = useState('');
  const lists = cloud.state.kind === 'ready' ? cloud.state.lists : null;
  const analyze = async () => {
    const reply = await action.run('generateTaskProposals', null, null, 'Could not analyze tasks');
    if (reply === undefined) return;
    const record = reply as { count?: unknown; usedAi?: unknown } | null;
    const count = typeof record?.count === 'number' ? record.count : 0;
    toast.success(count === 0 ? 'No concrete tasks found' : `${count} ${record?.usedAi === true ? 'AI-assisted' : 'local'} task proposals ready`);
  };
  return (
    <div className="flex flex-col gap-2">
      <Button size="sm" className="self-start" disabled={action.busy} onClick={() => void analyze()}>
        Analyze video
      </Button>
      <form
        className="flex items-end gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          if (title.trim() === '') return;
          void action.run('createTask', { title: title.trim(), sourceTimestampMs: Math.round(editedPlayheadMs()) }, 'Task created', 'Could not create the task').then((reply) => reply !== undefined && setTitle(''));
        }}
      >
        <Field label="Task title" className="flex-1">
          <Input value={title} onChange={(event) => setTitle(event.target.value)} />
        </Field>
        <Button type="submit" size="sm" disabled={action.busy || title.trim() === ''}>
          Add at playhead
        </Button>
      </form>
      {lists?.taskProposals.map((proposal) => (
        <div key={proposal.id} className="flex items-center gap-2 text-xs" data-task-proposal={proposal.id}>
          <span className="min-w-0 flex-1 truncate text-fg">{proposal.title}</span>
          <Button size="xs" disabled={action.busy} onClick={() => void action.run('acceptTaskProposal', { proposalId: proposal.id }, null, 'Could not accept the task')}>
            Accept
          </Button>
          <Button size="xs" variant="ghost" disabled={action.busy} onClick={() => void action.run('rejectTaskProposal', { proposalId: proposal.id }, null, 'Could not reject the task')}>
            Reject
          </Button>
        </div>
      ))}
      {lists?.tasks.map((task) => (
        <label key={task.id} className="flex items-center gap-2 text-xs text-fg" data-task={task.id}>
          <input type="checkbox" className="size-3.5 accent-primary" checked={task.status === 'done'} disabled={action.busy} onChange={() => void action.run('updateTask', { taskId: task.id, status: task.status === 'done' ? 'todo' : 'done' }, null, 'Could not update the task')} />
          {task.title}
        </label>
      ))}
    </div>
  );
}
