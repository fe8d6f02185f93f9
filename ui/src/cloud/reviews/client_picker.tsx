import { UserPlus } from 'lucide-react';
import { useState } from 'react';
import { Tooltip } from '../../common/ui/tooltip';
import { parse_contacts } from './contact_parser';
import { add_clients, type ContactOption, is_pasted_list, offered_contact, person_matches, type PickedClient, picked_saved } from './composer_model';
import { PickedChip, PickerEmpty, PickerFrame, PickerRow } from './picker_chips';

const SHOWN = 8;
const LABEL = 'Client reviewers';

export interface ClientPickerProps {
  readonly saved: readonly ContactOption[];
  readonly picked: readonly PickedClient[];
  readonly onChange: (picked: readonly PickedClient[]) => void;
  /** The workspace's name, whose clients new ones are saved to; the library's saved clients without one. */
  readonly workspaceName: string | null;
}

/** Picks the clients who approve the video: saved ones, or new ones typed or pasted as names and addresses. */
export function ClientPicker({ saved, picked, onChange, workspaceName }: ClientPickerProps) {
  const [search, setSearch] = useState('');
  const target = workspaceName === null ? 'saved clients' : `${workspaceName}'s clients`;
  const pickedEmails = new Set(picked.map((one) => one.email.toLowerCase()));
  const unpicked = saved.filter((one) => !pickedEmails.has(one.email.toLowerCase()));
  const shown = unpicked.filter((one) => person_matches([one.name, one.email, one.company, one.role], search)).slice(0, SHOWN);
  const offered = offered_contact(search, picked, saved);
  const add = (next: readonly PickedClient[]) => {
    onChange(next);
    setSearch('');
  };
  const addSaved = (contact: ContactOption) => add([...picked, picked_saved(contact)]);
  const addOffered = () => offered !== null && add(add_clients(picked, [offered], saved));
  const empty = search.trim() !== '' ? 'Type a full email address to add someone new.' : saved.length > 0 ? 'Everyone saved is already picked.' : 'Type a name and email address to add a client, like Ada Lovelace <ada@example.com>.';
  return (
    <PickerFrame
      label={LABEL}
      placeholder="Search saved clients, or type a name and email"
      search={search}
      onSearch={setSearch}
      onKeyDown={(event) => {
        if (event.key !== 'Enter') return;
        event.preventDefault();
        if (offered !== null) addOffered();
        else if (shown[0] !== undefined) addSaved(shown[0]);
      }}
      onPaste={(event) => {
        const text = event.clipboardData.getData('text');
        if (!is_pasted_list(text)) return;
        event.preventDefault();
        add(add_clients(picked, parse_contacts(text), saved));
      }}
      chips={
        picked.length > 0 && (
          <ul className="flex flex-wrap gap-1.5">
            {picked.map((one) => (
              <PickedChip
                key={one.email}
                name={one.name}
                image={null}
                line={one.email}
                onRemove={() => onChange(picked.filter((other) => other.email !== one.email))}
                extra={
                  one.contactId === undefined && (
                    <Tooltip content={`Save to ${target}`}>
                      <label className="flex items-center gap-1 text-2xs text-fg-muted">
                        <input type="checkbox" className="size-3.5 accent-primary" checked={one.save} onChange={(event) => onChange(picked.map((other) => (other.email === one.email ? { ...other, save: event.target.checked } : other)))} />
                        Save
                      </label>
                    </Tooltip>
                  )
                }
              />
            ))}
          </ul>
        )
      }
      rows={
        <>
          {offered !== null && (
            <button type="button" onClick={addOffered} className="flex w-full items-center gap-2.5 px-3 py-2 text-left hover:bg-surface-hover" data-offered-client>
              <span className="flex size-7 items-center justify-center rounded-full bg-primary-soft text-primary-soft-fg">
                <UserPlus className="size-3.5" />
              </span>
              <span className="flex min-w-0 flex-col">
                <span className="truncate text-sm text-fg">Add {offered.name}</span>
                <span className="truncate text-xs text-fg-subtle">
                  {offered.email} · saved to {target}
                </span>
              </span>
            </button>
          )}
          {shown.map((one) => (
            <PickerRow key={one.id} name={one.name || one.email} image={null} line={[one.email, one.company, one.scope === 'library' ? 'Library' : ''].filter((part) => part !== '').join(' · ')} note="" onPick={() => addSaved(one)} />
          ))}
          {offered === null && shown.length === 0 && <PickerEmpty>{empty}</PickerEmpty>}
        </>
      }
    />
  );
}
