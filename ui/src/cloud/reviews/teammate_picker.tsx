import { useState } from 'react';
import { Tooltip } from '../../common/ui/tooltip';
import { type Candidate, candidate_note, person_matches } from './composer_model';
import { PickedChip, PickerEmpty, PickerFrame, PickerRow } from './picker_chips';

const SHOWN = 8;
const LABEL = 'Internal reviewers';

export interface TeammatePickerProps {
  readonly candidates: readonly Candidate[];
  readonly picked: readonly Candidate[];
  readonly onChange: (picked: readonly Candidate[]) => void;
}

/** Picks the teammates who check the video first. */
export function TeammatePicker({ candidates, picked, onChange }: TeammatePickerProps) {
  const [search, setSearch] = useState('');
  const pickedRefs = new Set(picked.map((one) => one.ref));
  const shown = candidates.filter((one) => !pickedRefs.has(one.ref) && person_matches([one.name, one.email, one.role], search)).slice(0, SHOWN);
  const pick = (candidate: Candidate) => {
    onChange([...picked, candidate]);
    setSearch('');
  };
  return (
    <PickerFrame
      label={LABEL}
      placeholder="Search teammates by name or email"
      search={search}
      onSearch={setSearch}
      onKeyDown={(event) => {
        const first = shown.find((one) => one.available);
        if (event.key === 'Enter' && first !== undefined) {
          event.preventDefault();
          pick(first);
        }
      }}
      chips={
        picked.length > 0 && (
          <ul className="flex flex-wrap gap-1.5">
            {picked.map((one) => (
              <PickedChip key={one.ref} name={one.name || one.email} image={one.image} line={one.needsShare ? 'No access yet' : one.role} onRemove={() => onChange(picked.filter((other) => other.ref !== one.ref))} />
            ))}
          </ul>
        )
      }
      rows={
        shown.length === 0 ? (
          <PickerEmpty>{candidates.length > 0 ? 'No matching teammates.' : 'Nobody else is in this library yet. Invite teammates to your organization to review internally.'}</PickerEmpty>
        ) : (
          shown.map((one) => (
            <Tooltip key={one.ref} content={one.available ? null : one.reason} forDisabled wrapClassName="flex w-full">
              <PickerRow name={one.name || one.email} image={one.image} line={one.email || one.role} note={candidate_note(one)} disabled={!one.available} onPick={() => pick(one)} />
            </Tooltip>
          ))
        )
      }
    />
  );
}
