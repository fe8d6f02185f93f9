import { useState } from 'react';
import { PickerRow, PickerSearch, toggled } from './picker_parts';
import { matches_search, type SharedWorkspace, type WorkspaceChoice } from './sharing_model';

export interface WorkspacePickerProps {
  /** The organisation's client workspaces; null while they load. */
  readonly workspaces: readonly WorkspaceChoice[] | null;
  readonly failed: boolean;
  readonly chosen: ReadonlySet<string>;
  /** The stored workspaces that were archived. */
  readonly archived: readonly SharedWorkspace[];
  readonly disabled: boolean;
  readonly onChange: (chosen: ReadonlySet<string>) => void;
}

/** Picks the client workspaces whose members may see the item. */
export function WorkspacePicker({ workspaces, failed, chosen, archived, disabled, onChange }: WorkspacePickerProps) {
  const [search, setSearch] = useState('');
  const shown = workspaces?.filter((workspace) => matches_search(search, [workspace.name, workspace.client])) ?? [];
  const toggle = (id: string, on: boolean) => onChange(toggled(chosen, id, on));
  return (
    <div className="flex flex-col gap-2.5" data-workspace-picker>
      {archived.length > 0 && (
        <p className="text-xs text-fg-subtle">Archived: {archived.map((workspace) => workspace.name).join(', ')}. Archived workspaces are removed when you save.</p>
      )}
      <PickerSearch label="Search client workspaces" value={search} disabled={disabled} onChange={setSearch} />
      {failed ? (
        <p role="alert" className="text-sm text-danger">
          Couldn't load the client workspaces.
        </p>
      ) : workspaces === null ? null : workspaces.length === 0 ? (
        <p className="text-sm text-fg-subtle">This organization has no client workspaces yet.</p>
      ) : shown.length === 0 ? (
        <p className="text-sm text-fg-subtle">No workspace matches “{search.trim()}”.</p>
      ) : (
        <ul className="flex max-h-44 flex-col overflow-y-auto rounded-md border border-line" aria-label="Client workspaces">
          {shown.map((workspace) => (
            <PickerRow key={workspace.id} checked={chosen.has(workspace.id)} disabled={disabled} onChange={(on) => toggle(workspace.id, on)}>
              <span className="truncate text-sm text-fg">{workspace.name}</span>
              {workspace.client !== null && workspace.client !== workspace.name && <span className="truncate text-xs text-fg-subtle">{workspace.client}</span>}
            </PickerRow>
          ))}
        </ul>
      )}
      <p className="text-xs text-fg-subtle">Members of the chosen workspaces, and organization admins, can see it.</p>
    </div>
  );
}
