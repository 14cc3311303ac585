import os
from typing import (IO, Any, Callable, Dict, Hashable, Iterable, Iterator, List, Literal,
                    NamedTuple, Optional, Sequence, Tuple, Union, overload)

import pandas

__version__: str

PathInput = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
NotebookInput = Union[PathInput, bytes, bytearray, memoryview, IO[bytes]]
SheetKey = Union[str, int]
Columns = Union[str, Sequence[Union[str, int]], Callable[[Hashable], bool]]
Rows = Union[int, Sequence[int], Callable[[int], bool]]
ColumnRange = Union[str, Tuple[Union[str, int], Union[str, int]]]
Values = Literal["raw", "shown"]
DtypeArg = Any


class QpwError(Exception): ...
class NotANotebook(QpwError): ...
class UnsupportedVersion(QpwError): ...


class IncompleteNotebook(QpwError):
    partial: Any
    def __init__(self, message: str, partial: Any = ...) -> None: ...


class NotebookNotFoundError(QpwError, FileNotFoundError): ...
class NotebookIsADirectoryError(QpwError, IsADirectoryError): ...
class NotebookPermissionError(QpwError, PermissionError): ...


class Cell(NamedTuple):
    row: int
    column: int
    address: str
    kind: str
    type: str
    value: Union[int, float, str]
    shown: str
    iso: Optional[str]


class Column(NamedTuple):
    name: str
    width: int


class Sheet:
    index: int
    number: int
    name: str
    key: str
    columns: List[Column]
    used_range: Optional[str]
    cell_count: int
    def cells(self) -> Iterator[Cell]: ...
    def to_pandas(self, values: Values = ..., header: Optional[int] = ...,
                  names: Optional[Sequence[Hashable]] = ...,
                  index_col: Union[int, str, List[Union[int, str]], None] = ...,
                  usecols: Optional[Columns] = ..., nrows: Optional[int] = ...,
                  skiprows: Optional[Rows] = ..., dtype: DtypeArg = ...) -> pandas.DataFrame: ...


class GraphSeries(NamedTuple):
    name: str
    sheet: Optional[Sheet]
    range: str
    colour: str


class ValueAxis(NamedTuple):
    scale: str
    min: float
    max: float
    step: float


class Graph:
    index: int
    number: int
    name: str
    type: str
    type_code: int
    three_d: bool
    title: str
    subtitle: str
    x_title: str
    y_title: str
    categories: List[str]
    value_axis: ValueAxis
    @property
    def series(self) -> List[GraphSeries]: ...
    def to_pandas(self) -> pandas.DataFrame: ...
    def svg(self) -> str: ...
    def png(self, scale: float = ...) -> bytes: ...


class Notebook:
    path: str
    encoding: str
    complete: bool
    sheets: List[Sheet]
    graphs: List[Graph]
    sections: List[Union[Sheet, Graph]]
    def __init__(self, io: NotebookInput, encoding: str = ...,
                 columns: Optional[ColumnRange] = ...) -> None: ...
    def __enter__(self) -> "Notebook": ...
    def __exit__(self, *exc: object) -> None: ...
    def close(self) -> None: ...
    @overload
    def to_pandas(self, sheet_name: None = ..., values: Values = ...,
                  header: Optional[int] = ..., **options: Any) -> Dict[str, pandas.DataFrame]: ...
    @overload
    def to_pandas(self, sheet_name: List[SheetKey], values: Values = ...,
                  header: Optional[int] = ...,
                  **options: Any) -> Dict[SheetKey, pandas.DataFrame]: ...
    @overload
    def to_pandas(self, sheet_name: SheetKey, values: Values = ...,
                  header: Optional[int] = ..., **options: Any) -> pandas.DataFrame: ...


def open(io: NotebookInput, *, encoding: str = ...,
         columns: Optional[ColumnRange] = ...) -> Notebook: ...


@overload
def read_notebook(io: NotebookInput, sheet_name: None = ..., header: Optional[int] = ...,
                  names: Optional[Sequence[Hashable]] = ...,
                  index_col: Union[int, str, List[Union[int, str]], None] = ...,
                  usecols: Optional[Columns] = ..., nrows: Optional[int] = ...,
                  skiprows: Optional[Rows] = ..., dtype: DtypeArg = ..., values: Values = ...,
                  *, encoding: str = ..., chunksize: None = ...,
                  columns: Optional[ColumnRange] = ...,
                  sheet: None = ...) -> Dict[str, pandas.DataFrame]: ...
@overload
def read_notebook(io: NotebookInput, sheet_name: List[SheetKey], header: Optional[int] = ...,
                  names: Optional[Sequence[Hashable]] = ...,
                  index_col: Union[int, str, List[Union[int, str]], None] = ...,
                  usecols: Optional[Columns] = ..., nrows: Optional[int] = ...,
                  skiprows: Optional[Rows] = ..., dtype: DtypeArg = ..., values: Values = ...,
                  *, encoding: str = ..., chunksize: None = ...,
                  columns: Optional[ColumnRange] = ...,
                  sheet: None = ...) -> Dict[SheetKey, pandas.DataFrame]: ...
@overload
def read_notebook(io: NotebookInput, sheet_name: SheetKey, header: Optional[int] = ...,
                  names: Optional[Sequence[Hashable]] = ...,
                  index_col: Union[int, str, List[Union[int, str]], None] = ...,
                  usecols: Optional[Columns] = ..., nrows: Optional[int] = ...,
                  skiprows: Optional[Rows] = ..., dtype: DtypeArg = ..., values: Values = ...,
                  *, encoding: str = ..., chunksize: None = ...,
                  columns: Optional[ColumnRange] = ...,
                  sheet: None = ...) -> pandas.DataFrame: ...
@overload
def read_notebook(io: NotebookInput, sheet_name: Optional[SheetKey] = ...,
                  header: Optional[int] = ..., names: Optional[Sequence[Hashable]] = ...,
                  index_col: Union[int, str, List[Union[int, str]], None] = ...,
                  usecols: Optional[Columns] = ..., nrows: Optional[int] = ...,
                  skiprows: Optional[Sequence[int]] = ..., dtype: DtypeArg = ...,
                  values: Values = ..., *, encoding: str = ..., chunksize: int,
                  columns: Optional[ColumnRange] = ...,
                  sheet: None = ...) -> Iterator[pandas.DataFrame]: ...
@overload
def read_notebook(io: NotebookInput, sheet_name: None = ..., header: Optional[int] = ...,
                  names: Optional[Sequence[Hashable]] = ...,
                  index_col: Union[int, str, List[Union[int, str]], None] = ...,
                  usecols: Optional[Columns] = ..., nrows: Optional[int] = ...,
                  skiprows: Optional[Rows] = ..., dtype: DtypeArg = ..., values: Values = ...,
                  *, encoding: str = ..., chunksize: None = ...,
                  columns: Optional[ColumnRange] = ...,
                  sheet: SheetKey) -> pandas.DataFrame: ...


def read_notebooks(paths: Iterable[PathInput], sheet_name: Union[SheetKey, List[SheetKey], None] = ...,
                   header: Optional[int] = ..., names: Optional[Sequence[Hashable]] = ...,
                   index_col: Union[int, str, List[Union[int, str]], None] = ...,
                   usecols: Optional[Columns] = ..., nrows: Optional[int] = ...,
                   skiprows: Union[int, Sequence[int], None] = ..., dtype: DtypeArg = ...,
                   values: Values = ..., *, encoding: str = ..., threads: Optional[int] = ...,
                   errors: Literal["raise", "return"] = ...) -> Iterator[Tuple[PathInput, Any]]: ...
