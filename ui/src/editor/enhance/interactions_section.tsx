import { Plus, Trash2 } from 'lucide-react';
import { type FormEvent, useState } from 'react';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { toast } from '../../common/ui/toast';
import { INTERACTIVE_KINDS, type InteractiveKind, interactive_element, kind_name, LABEL_PROMPTS } from './enhance_model';
import { type EnhanceCloud, useCloudAction } from './use_cloud_action';

export interface CloudSectionProps {
  readonly cloud: EnhanceCloud;
  /** The playhead in the edited video's time, which the backend's times are in. */
  readonly editedPlayheadMs: () => number;
  readonly editedDurationMs: number;
  /** Moves the playhead to a time of the edited video. */
  readonly onSeek: (editedMs: number) => void;
}

/** Chapters, hotspots, calls to action and polls of the recording's copy, added at the playhead. */
export function InteractionsSection({ cloud, editedPlayheadMs, editedDurationMs, onSeek }: CloudSectionProps) {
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
              <button type="button" className="min-w-0 flex-1 truncate text-left text-fg hover:underline" title="Go to this moment" onClick={() => onSeek(one.startMs)}>
                {one.kind}: {one.label}
              </button>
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
