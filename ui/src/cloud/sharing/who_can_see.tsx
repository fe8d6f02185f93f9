import { useState } from 'react';
import type { BackendClient } from '../../common/cloud/backend_client';
import type { SharingKind } from '../../common/cloud/item_sharing';
import { AudienceIcon } from '../../common/cloud/visibility_badge';
import { backend_error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { PeoplePicker } from './people_picker';
import {
  invalid_message,
  is_changed,
  level_description,
  LEVELS,
  lock_message,
  PUBLISHED_NOTE,
  PUBLISHED_REASON,
  sharing_set_args,
  type SharingChoice,
  type SharingOptions,
  type SharingRecord,
  start_choice,
  unavailable_level,
} from './sharing_model';
import { WorkspacePicker } from './workspace_picker';

export const SET_SHARING = 'itemSharing:set';
const SAVE_FAILED = "Couldn't update sharing. Try again.";

/** The options query as this view sees it: its answer, null while it loads, or that it failed. */
export interface OptionsState {
  readonly options: SharingOptions | null;
  readonly failed: boolean;
}

export interface WhoCanSeeEditorProps {
  readonly kind: SharingKind;
  readonly id: string;
  readonly record: SharingRecord;
  readonly options: OptionsState;
  readonly admin: boolean;
  readonly client: BackendClient;
}

/** The levels of an organisation item, their pickers and Save. */
export function WhoCanSeeEditor({ kind, id, record, options, admin, client }: WhoCanSeeEditorProps) {
  const [choice, setChoice] = useState<SharingChoice>(() => start_choice(record));
  const [saving, setSaving] = useState(false);
  const lock = lock_message(record, admin, kind);
  const unavailable = unavailable_level(record, kind);
  const changed = is_changed(record, choice);
  const invalid = invalid_message(choice);

  const save = async () => {
    setSaving(true);
    try {
      await client.mutation(SET_SHARING, sharing_set_args(kind, id, choice));
      toast.success('Sharing updated');
    } catch (error) {
      // The choice stays as it is, so Save can be pressed again.
      toast.error(backend_error_text(error, SAVE_FAILED));
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className="flex flex-col gap-3">
      {!record.isCreator && record.createdBy !== null && <p className="text-xs text-fg-subtle">Made by {record.createdBy}</p>}
      <div role="radiogroup" aria-label="Who can see this" className="flex flex-col gap-1.5">
        {LEVELS.map((level) => {
          const checked = choice.level === level.level;
          const isUnavailable = unavailable === level.level && !checked;
          const description = unavailable === level.level ? PUBLISHED_REASON : level_description(level, record);
          return (
            <button
              key={level.level}
              type="button"
              role="radio"
              aria-checked={checked}
              data-level={level.level}
              title={unavailable === level.level ? PUBLISHED_REASON : undefined}
              disabled={lock !== null || saving || isUnavailable}
              onClick={() => setChoice({ ...choice, level: level.level })}
              className={cn(
                'flex items-start gap-3 rounded-lg border px-3 py-2.5 text-left transition-colors disabled:cursor-default disabled:opacity-60',
                checked ? 'border-primary bg-primary-soft/60' : 'border-line hover:bg-surface-hover',
              )}
            >
              <span className={cn('mt-0.5 flex [&_svg]:size-4', checked ? 'text-primary' : 'text-fg-subtle')}>
                <AudienceIcon audience={level.level} />
              </span>
              <span className="flex min-w-0 flex-col gap-0.5">
                <span className="text-sm font-medium text-fg">{level.title}</span>
                <span className="text-xs text-fg-subtle">{description}</span>
              </span>
            </button>
          );
        })}
      </div>
      {unavailable !== null && <p className="text-xs text-fg-subtle">{PUBLISHED_NOTE}</p>}
      {lock !== null && (
        <p className="rounded-md bg-surface-sunken px-3 py-2 text-xs text-fg-muted" data-sharing-lock>
          {lock}
        </p>
      )}
      {lock === null && choice.level === 'people' && (
        <PeoplePicker
          members={options.options?.members ?? null}
          failed={options.failed}
          chosen={choice.people}
          departed={record.people.filter((person) => person.left)}
          storedNames={new Map(record.people.map((person) => [person.userId, person.name]))}
          disabled={saving}
          onChange={(people) => setChoice({ ...choice, people })}
        />
      )}
      {lock === null && choice.level === 'workspace' && (
        <WorkspacePicker
          workspaces={options.options?.workspaces ?? null}
          failed={options.failed}
          chosen={choice.workspaces}
          archived={record.workspaces.filter((workspace) => workspace.archived)}
          disabled={saving}
          onChange={(workspaces) => setChoice({ ...choice, workspaces })}
        />
      )}
      {lock === null && (
        <div className="flex items-center justify-end gap-3">
          {changed && invalid !== null && (
            <p role="alert" className="mr-auto text-xs text-danger">
              {invalid}
            </p>
          )}
          <Button size="sm" variant="primary" disabled={!changed || invalid !== null || saving} onClick={() => void save()} data-sharing-save>
            {saving && <Spinner size="sm" className="text-primary-fg" />}
            Save
          </Button>
        </div>
      )}
    </div>
  );
}
