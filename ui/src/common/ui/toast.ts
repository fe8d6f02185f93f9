/**
 * Shows notifications in the window's `Toaster`: `toast('Folder created')`, `toast.error(text)`,
 * `toast.success(text, {description})`, `toast.loading(text)` (keep its id to replace it). A
 * notification given an `id` replaces the one shown with the same id.
 */
export { toast } from 'sonner';
