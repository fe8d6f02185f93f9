import { ClipboardPaste, ListChecks } from 'lucide-react';
import { useState } from 'react';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { Textarea } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import type { ProjectEntry } from '../../common/project/project_entry';
import { type PlacedTitle, placement_text, place_titles, title_text, titles_added_text, titles_limit_error, type TitlePlacement } from '../../edit_model/script/script_titles';
import { checklistItems, makeTeleprompterScript, MAX_SCRIPT_LENGTH, type SplitMode, type TeleprompterScript } from '../../edit_model/script/teleprompter_script';
import { type EditTimelineMap, source_to_edited_ms } from '../../edit_model/tracks/edit_timeline';
import { PanelSection } from './panel_frame';
import type { PanelProps } from './panel_props';
import { useProjectScript } from './use_project_script';

const SPLIT_OPTIONS = [
  { value: 'auto', label: 'Auto' },
  { value: 'headings', label: 'Headings' },
  { value: 'paragraphs', label: 'Paragraphs' },
  { value: 'lines', label: 'Lines' },
] as const;
const PLACEMENT_OPTIONS = [
  { value: 'auto', label: 'Where spoken' },
  { value: 'even', label: 'Spread evenly' },
  { value: 'playhead', label: 'At playhead' },
] as const;
const PLACEHOLDER = 'Paste the script you read.\n# Intro\n# The demo\n# Wrap up';
const NOTICE = 'script-titles';

export interface ScriptTitlesPanelProps extends Pick<PanelProps, 'document' | 'durationMs' | 'playheadMs'> {
  readonly project: ProjectEntry;
  readonly map: EditTimelineMap;
  /** Adds the titles as text items in one step; false when the edit refused them. */
  readonly onAdd: (titles: readonly PlacedTitle[]) => boolean;
}

const plural = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

function ScriptEditor({ initial, onCancel, onSave }: { readonly initial: string; readonly onCancel: () => void; readonly onSave: (text: string) => void }) {
  const [text, setText] = useState(initial);
  return (
    <div className="flex flex-col gap-2">
      <Textarea rows={8} maxLength={MAX_SCRIPT_LENGTH} placeholder={PLACEHOLDER} value={text} onChange={(event) => setText(event.target.value)} aria-label="Script" />
      <div className="flex justify-end gap-2">
        <Button size="sm" variant="ghost" onClick={onCancel}>
          Cancel
        </Button>
        <Button size="sm" variant="primary" disabled={text.trim() === ''} onClick={() => onSave(text)}>
          Save script
        </Button>
      </div>
    </div>
  );
}

interface ScriptChecklistProps {
  readonly script: TeleprompterScript;
  /** The title texts already in the edit: their items are marked as used. */
  readonly used: ReadonlySet<string>;
  readonly onChange: (script: TeleprompterScript) => void;
  readonly onEdit: () => void;
}

/** The script's items in the chosen split, to tick. */
function ScriptChecklist({ script, used, onChange, onEdit }: ScriptChecklistProps) {
  const items = checklistItems(script.text, script.splitMode);
  const checked = new Set(script.checkedKeys);
  const tickedCount = items.filter((item) => checked.has(item.key)).length;
  const setChecked = (keys: readonly string[]) => onChange({ ...script, checkedKeys: keys });
  return (
    <div className="flex flex-col gap-2.5">
      <div className="flex flex-col gap-1.5">
        <span className="text-xs font-medium text-fg-muted">Split into</span>
        <Segmented wrap label="Split into" options={SPLIT_OPTIONS} value={script.splitMode} onChange={(splitMode: SplitMode) => onChange({ ...script, splitMode, checkedKeys: [] })} />
      </div>
      <div className="flex items-center gap-2 text-xs text-fg-subtle">
        <span className="flex-1" data-checklist-count="">
          {plural(items.length, 'item')} · {tickedCount} ticked
        </span>
        <Button size="xs" variant="ghost" onClick={() => setChecked(items.map((item) => item.key))}>
          Tick all
        </Button>
        <Button size="xs" variant="ghost" onClick={() => setChecked([])}>
          Clear
        </Button>
        <Button size="xs" variant="ghost" onClick={onEdit}>
          Edit
        </Button>
      </div>
      <ul className="flex max-h-64 flex-col gap-1.5 overflow-y-auto rounded-lg border border-line p-2.5" aria-label="Script items">
        {items.map((item) => {
          const isUsed = used.has(title_text(item));
          return (
            <li key={item.key} data-script-item={item.kind}>
              <Checkbox
                checked={checked.has(item.key)}
                disabled={isUsed}
                onCheckedChange={(on) => setChecked(on ? [...script.checkedKeys, item.key] : script.checkedKeys.filter((key) => key !== item.key))}
                label={<span className={item.kind === 'heading' ? 'font-semibold' : 'font-normal'}>{item.text}</span>}
                note={isUsed ? 'Already a title' : undefined}
              />
            </li>
          );
        })}
      </ul>
    </div>
  );
}

/** "Titles from script": tick the recording's script items and add them as titles in one step. */
export function ScriptTitlesPanel({ project, document, durationMs, playheadMs, map, onAdd }: ScriptTitlesPanelProps) {
  const { state, transcript, save } = useProjectScript(project, durationMs);
  const [editing, setEditing] = useState(false);
  const [placement, setPlacement] = useState<TitlePlacement>('auto');
  const texts = document.editState.textOverlays;

  const body = () => {
    if (state.status === 'loading') return <Spinner size="sm" label="Loading the script…" />;
    if (editing || state.status === 'none') {
      if (!editing) {
        return (
          <div className="flex flex-col items-start gap-2">
            <p className="text-sm text-fg-subtle">No script was saved with this recording.</p>
            <Button size="sm" onClick={() => setEditing(true)}>
              <ClipboardPaste />
              Paste a script
            </Button>
          </div>
        );
      }
      return (
        <ScriptEditor
          initial={state.status === 'ready' ? state.script.text : ''}
          onCancel={() => setEditing(false)}
          onSave={(text) => {
            const script = makeTeleprompterScript({ text, splitMode: state.status === 'ready' ? state.script.splitMode : 'auto', checkedKeys: [], cueTimes: [] });
            if (script !== null) save(script);
            setEditing(false);
          }}
        />
      );
    }
    return <ScriptChecklist script={state.script} used={used} onChange={save} onEdit={() => setEditing(true)} />;
  };

  const checklist = state.status === 'ready' ? checklistItems(state.script.text, state.script.splitMode) : [];
  const used = new Set(texts.map((text) => text.text));
  const ticked = state.status === 'ready' ? checklist.filter((item) => state.script.checkedKeys.includes(item.key) && !used.has(title_text(item))) : [];
  const cues = state.status === 'ready' && state.script.cueTimes.length > 0;
  const add = () => {
    const refused = titles_limit_error(texts.length, ticked.length);
    if (refused !== null) return void toast.error(refused, { id: NOTICE });
    const titles = place_titles(ticked, placement, {
      map,
      playheadEditedMs: source_to_edited_ms(map, playheadMs()),
      words: transcript?.words ?? null,
      cueTimes: state.status === 'ready' ? state.script.cueTimes : [],
    });
    if (!Array.isArray(titles)) return void toast.error(titles.error, { id: NOTICE });
    if (onAdd(titles)) toast.success(titles_added_text(titles, placement), { id: NOTICE });
  };

  return (
    <PanelSection title="Titles from script">
      <p className="text-xs text-fg-subtle">Tick script items, then add them as titles in one step.</p>
      {body()}
      {state.status === 'ready' && !editing && (
        <>
          <div className="flex flex-col gap-1.5">
            <span className="text-xs font-medium text-fg-muted">Place titles</span>
            <Segmented wrap label="Place titles" options={PLACEMENT_OPTIONS} value={placement} onChange={setPlacement} />
            <p className="text-xs text-fg-subtle" data-placement-text="">
              {placement_text(placement, transcript?.timing ?? null, cues)}
            </p>
          </div>
          <Button size="sm" variant="primary" disabled={ticked.length === 0} onClick={add}>
            <ListChecks />
            {ticked.length === 0 ? 'Tick items to add as titles' : `Add ${plural(ticked.length, 'title')}`}
          </Button>
        </>
      )}
    </PanelSection>
  );
}
