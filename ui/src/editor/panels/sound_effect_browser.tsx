import { Pause, Play, Plus } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { Input } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { SOUND_EFFECT_CATEGORIES, SOUND_EFFECTS, sound_effect_address, type SoundEffect, type SoundEffectCategory } from '../../edit_model/audio/sound_effects';
import { SFX_DRAG_TYPE } from '../timeline/audio_section';

/** The effects whose name, description or tags hold the search (any case), in one category or all. */
export function matching_effects(search: string, category: SoundEffectCategory | 'all'): SoundEffect[] {
  const words = search.trim().toLowerCase();
  return SOUND_EFFECTS.filter(
    (effect) =>
      (category === 'all' || effect.category === category) &&
      (words === '' || [effect.name, effect.description, ...effect.tags].some((text) => text.toLowerCase().includes(words))),
  );
}

/** The built-in sound effects: search, categories, a preview of each, and adding one at the playhead. */
export function SoundEffectBrowser({ onAdd }: { readonly onAdd: (effect: SoundEffect) => void }) {
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState<SoundEffectCategory | 'all'>('all');
  const [playing, setPlaying] = useState<string | null>(null);
  const player = useRef<HTMLAudioElement | null>(null);
  useEffect(() => () => player.current?.pause(), []);
  const preview = (effect: SoundEffect) => {
    player.current?.pause();
    if (playing === effect.id) return setPlaying(null);
    const audio = new Audio(sound_effect_address(effect.id));
    audio.addEventListener('ended', () => setPlaying((current) => (current === effect.id ? null : current)));
    player.current = audio;
    setPlaying(effect.id);
    void audio.play().catch(() => setPlaying(null));
  };
  const effects = matching_effects(search, category);
  return (
    <div className="flex flex-col gap-2.5" data-sound-effects>
      <Input value={search} placeholder="Search sound effects" aria-label="Search sound effects" onChange={(event) => setSearch(event.target.value)} />
      <Segmented label="Sound effect category" wrap options={[{ value: 'all', label: 'All' }, ...SOUND_EFFECT_CATEGORIES.map((entry) => ({ value: entry.id, label: entry.label }))]} value={category} onChange={setCategory} />
      {effects.length === 0 ? (
        <p className="text-xs text-fg-subtle">No sound effects match.</p>
      ) : (
        <ul className="flex max-h-72 flex-col gap-1 overflow-y-auto">
          {effects.map((effect) => (
            <li
              key={effect.id}
              draggable
              title="Click Add, or drag onto an audio track"
              onDragStart={(event) => {
                event.dataTransfer.setData(SFX_DRAG_TYPE, effect.id);
                event.dataTransfer.setData('text/plain', effect.name);
              }}
              className="flex cursor-grab items-center gap-2 rounded-md border border-line px-2 py-1.5"
              data-sound-effect={effect.id}
            >
              <button
                type="button"
                aria-label={playing === effect.id ? `Stop ${effect.name}` : `Preview ${effect.name}`}
                onClick={() => preview(effect)}
                className="flex size-7 shrink-0 items-center justify-center rounded-full bg-surface-sunken text-fg-muted hover:text-fg [&_svg]:size-3.5"
              >
                {playing === effect.id ? <Pause /> : <Play />}
              </button>
              <span className="flex min-w-0 flex-1 flex-col">
                <span className="truncate text-xs font-medium text-fg">{effect.name}</span>
                <span className="truncate text-2xs text-fg-subtle">{`${(effect.durationMs / 1000).toFixed(1)}s · ${effect.description}`}</span>
              </span>
              <button
                type="button"
                aria-label={`Add ${effect.name} at the playhead`}
                onClick={() => onAdd(effect)}
                className="flex size-7 shrink-0 items-center justify-center rounded-md text-fg-muted hover:bg-surface-hover hover:text-fg [&_svg]:size-4"
              >
                <Plus />
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
