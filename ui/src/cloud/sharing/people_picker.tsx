import { X } from 'lucide-react';
import { useState } from 'react';
import { Tooltip } from '../../common/ui/tooltip';
import { PickerRow, PickerSearch, toggled } from './picker_parts';
import { matches_search, type Member, type SharedPerson } from './sharing_model';

export interface PeoplePickerProps {
  /** The organisation's members; null while they load. */
  readonly members: readonly Member[] | null;
  readonly failed: boolean;
  readonly chosen: ReadonlySet<string>;
  /** The stored people who left the organisation. */
  readonly departed: readonly SharedPerson[];
  /** The names the record knows, for chosen people the member list lacks. */
  readonly storedNames: ReadonlyMap<string, string | null>;
  readonly disabled: boolean;
  readonly onChange: (chosen: ReadonlySet<string>) => void;
}

/** Picks the people of the organisation who may see the item. */
export function PeoplePicker({ members, failed, chosen, departed, storedNames, disabled, onChange }: PeoplePickerProps) {
  const [search, setSearch] = useState('');
  const others = members?.filter((member) => !member.isMe) ?? [];
  const shown = others.filter((member) => matches_search(search, [member.name, member.email]));
  const nameOf = (userId: string) => members?.find((member) => member.userId === userId)?.name ?? storedNames.get(userId) ?? 'Member';
  const toggle = (userId: string, on: boolean) => onChange(toggled(chosen, userId, on));

  return (
    <div className="flex flex-col gap-2.5" data-people-picker>
      {(chosen.size > 0 || departed.length > 0) && (
        <ul className="flex flex-wrap gap-1.5" aria-label="Chosen people">
          {[...chosen].map((userId) => (
            <li key={userId} className="flex h-6 items-center gap-1 rounded-full bg-primary-soft pr-1 pl-2.5 text-xs text-primary-soft-fg">
              {nameOf(userId)}
              <button
                type="button"
                aria-label={`Remove ${nameOf(userId)}`}
                disabled={disabled}
                onClick={() => toggle(userId, false)}
                className="flex size-4 items-center justify-center rounded-full hover:bg-primary/15 [&_svg]:size-3"
              >
                <X />
              </button>
            </li>
          ))}
          {departed.map((person) => (
            <li key={person.userId}>
              <Tooltip content="Left the organization. Removed when you save.">
                <span tabIndex={0} className="flex h-6 items-center gap-1.5 rounded-full bg-surface-sunken px-2.5 text-xs text-fg-subtle" data-departed>
                  <span className="line-through">{person.name ?? 'Member'}</span>
                  <span>Left the organization</span>
                </span>
              </Tooltip>
            </li>
          ))}
        </ul>
      )}
      {departed.length > 0 && <p className="text-xs text-fg-subtle">People who left the organization are removed when you save.</p>}
      <PickerSearch label="Search people by name or email" value={search} disabled={disabled} onChange={setSearch} />
      {failed ? (
        <p role="alert" className="text-sm text-danger">
          Couldn't load the organization's members.
        </p>
      ) : members === null ? null : others.length === 0 ? (
        <p className="text-sm text-fg-subtle">No one else is in this organization yet.</p>
      ) : shown.length === 0 ? (
        <p className="text-sm text-fg-subtle">No one matches “{search.trim()}”.</p>
      ) : (
        <ul className="flex max-h-44 flex-col overflow-y-auto rounded-md border border-line" aria-label="Members">
          {shown.map((member) => (
            <PickerRow key={member.userId} checked={chosen.has(member.userId)} disabled={disabled} onChange={(on) => toggle(member.userId, on)}>
              <span className="flex min-w-0 flex-1 flex-col">
                <span className="truncate text-sm text-fg">{member.name ?? 'Member'}</span>
                {member.email !== null && <span className="truncate text-xs text-fg-subtle">{member.email}</span>}
              </span>
              {member.role === 'admin' && <span className="text-xs text-fg-subtle">Admin</span>}
            </PickerRow>
          ))}
        </ul>
      )}
      <p className="text-xs text-fg-subtle">Organization admins can also see items shared with specific people.</p>
    </div>
  );
}
