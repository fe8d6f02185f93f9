import { MEDIA_KIND_INFO, type MediaKind } from '../../common/media/media_kinds';
import { Select } from '../../common/ui/select';

/** "All kinds" or one of the kinds, by its plural. */
export function KindFilter({ kinds, value, onChange }: { readonly kinds: readonly MediaKind[]; readonly value: MediaKind | 'any'; readonly onChange: (kind: MediaKind | 'any') => void }) {
  return (
    <Select
      aria-label="Kind"
      value={value}
      onValueChange={(chosen) => onChange(chosen as MediaKind | 'any')}
      options={[{ value: 'any', label: 'All kinds' }, ...kinds.map((one) => ({ value: one, label: MEDIA_KIND_INFO[one].plural }))]}
      className="w-40"
    />
  );
}
