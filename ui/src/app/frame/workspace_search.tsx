import { Search, X } from 'lucide-react';
import { useEffect, useRef } from 'react';
import { holds_only, is_typing_target } from '../../common/typing_target';
import { cn } from '../../common/ui/cn';
import { inputClasses } from '../../common/ui/field';
import { Kbd } from '../../common/ui/kbd';
import { useLibraryView, useLibraryViewStore } from '../../common/library_view/use_library_view';
import { useRoute, useRouter } from '../../desktop/router/router_context';
import { search_change, search_field, search_text } from './search_model';
import { window_keys } from '../../common/platform_names';
import { useWindowServices } from '../../desktop/window_context';

/** The top bar's search, up to 480 px wide: the library's search, the docs' or the links screen's. */
export function WorkspaceSearch() {
  const { platform } = useWindowServices();
  const route = useRoute();
  const router = useRouter();
  const store = useLibraryViewStore();
  const { search } = useLibraryView();
  const input = useRef<HTMLInputElement>(null);
  const field = search_field(route.name);
  const value = search_text(route, search);

  useEffect(() => {
    if (!field.hasKeyShortcut) return;
    const focusOnKey = (event: KeyboardEvent) => {
      if (is_typing_target(event)) return;
      if ((holds_only(event, { ctrl: true }) || holds_only(event, { meta: true })) && event.key.toLowerCase() === 'k') {
        event.preventDefault();
        input.current?.focus();
        input.current?.select();
      }
    };
    window.addEventListener('keydown', focusOnKey);
    return () => window.removeEventListener('keydown', focusOnKey);
  }, [field.hasKeyShortcut]);

  const change = (text: string) => {
    const { librarySearch, navigate } = search_change(route, text);
    if (librarySearch !== undefined) store.set_library_view({ search: librarySearch });
    if (navigate !== undefined) router.navigate(navigate);
  };

  return (
    <div className="relative w-full max-w-search min-w-0 flex-1" role="search">
      <Search className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-fg-faint" aria-hidden />
      <input
        ref={input}
        type="search"
        data-workspace-search
        value={value}
        placeholder={field.placeholder}
        aria-label={field.placeholder}
        onChange={(event) => change(event.target.value)}
        className={cn(
          inputClasses,
          'h-9 border-transparent bg-surface-sunken pr-10 pl-9 shadow-none hover:border-line focus:bg-surface',
          '[&::-webkit-search-cancel-button]:hidden',
        )}
      />
      <div className="absolute top-1/2 right-2 flex -translate-y-1/2 items-center">
        {value !== '' ? (
          <button
            type="button"
            aria-label="Clear search"
            onClick={() => change('')}
            className="flex size-6 items-center justify-center rounded-sm text-fg-subtle hover:bg-surface-hover hover:text-fg"
          >
            <X className="size-3.5" />
          </button>
        ) : (
          field.hasKeyShortcut && <Kbd>{window_keys('CmdOrCtrl+KeyK', platform.os)}</Kbd>
        )}
      </div>
    </div>
  );
}
